// scene_shaders.h: GLSL of the 3D pass: lit instanced meshes with generated world-space
// textures, shadows and fog; the shadow pass; the sky; particles and trails.
#pragma once

namespace render::shaders {

// The normal must follow the inverse transpose of the model matrix. Dividing it by each column's
// squared length and then multiplying by the matrix gives the same direction without an inverse,
// as long as the columns are perpendicular. With x scaled by 2, a normal along (1, 1, 0) becomes
// (0.25, 1, 0) and then (0.5, 1, 0), leaning away from the stretched axis. The floor of 1e-8
// avoids dividing by zero when an axis is scaled flat. Locations 2 to 10 take the fields of
// SceneRenderer::Instance in their order, so both must change together.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;   // roughness, metallic, pattern, textureScale
layout(location = 8) in vec4 iColor2;
layout(location = 9) in vec4 iEmission; // rgb, unlit
layout(location = 10) in vec4 iOutline;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vShadow;
flat out vec4 vColor;
flat out vec4 vParams;
flat out vec4 vColor2;
flat out vec4 vEmission;
flat out vec4 vOutline;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 world = m * vec4(aPos, 1.0);
    vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    vNormal = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-8))));
    vWorld = world.xyz;
    vShadow = uShadowMatrix * world;
    vColor = iColor; vParams = iParams; vColor2 = iColor2; vEmission = iEmission; vOutline = iOutline;
    gl_Position = uViewProj * world;
}
)";

// The generated textures' texels: one layer per pattern, tiling every kPatternPeriod units of the
// pattern's coordinates. Baked once, so a pixel reads one texel instead of evaluating noise
// (a software rasteriser runs every branch of a shader for every pixel).
//   r: how much of the second colour   g: the first colour's brightness - 0.5
//   b: the camouflage's third colour    a: windows: the pane's brightness - 0.5; water: a wave
inline constexpr const char* kFullScreenVertex = R"(
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kPatternBakeFragment = R"(
uniform int uPattern;
uniform float uSize;
uniform float uPeriod;
out vec4 fragColor;

float hash(vec2 p) { p = fract(p * vec2(123.34, 456.21)); p += dot(p, p + 45.32); return fract(p.x * p.y); }
// Value noise whose lattice repeats across the tile: `f` cells per pattern unit (rounded so a
// whole number of cells fills the tile).
float tnoise(vec2 q, vec2 f, vec2 offset) {
    vec2 cells = max(floor(f * uPeriod + 0.5), vec2(1.0));
    vec2 p = q * cells + offset;
    vec2 i = floor(p), t = fract(p);
    vec2 u = t * t * (3.0 - 2.0 * t);
    vec2 i1 = mod(i + 1.0, cells);
    i = mod(i, cells);
    return mix(mix(hash(i), hash(vec2(i1.x, i.y)), u.x), mix(hash(vec2(i.x, i1.y)), hash(i1), u.x), u.y);
}
float tnoise(vec2 q, float f) { return tnoise(q, vec2(f), vec2(0.0)); }
float fbm(vec2 q, float f) { return 0.65 * tnoise(q, vec2(f), vec2(0.0)) + 0.35 * tnoise(q, vec2(f * 2.7), vec2(7.1)); }

void main() {
    vec2 q = gl_FragCoord.xy / uSize;  // [0, 1) across the tile
    vec2 uv = q * uPeriod;
    float k = 0.0, mul = 1.0, third = 0.0, extra = 0.5;
    if (uPattern == 1) {            // brick
        vec2 b = uv * vec2(1.0, 2.0);
        if (mod(floor(b.y), 2.0) > 0.5) b.x += 0.5;
        vec2 f = fract(b);
        k = clamp(step(f.x, 0.06) + step(f.y, 0.1), 0.0, 1.0);
        mul = 0.85 + 0.3 * hash(mod(floor(b), vec2(uPeriod, uPeriod * 2.0)));
    } else if (uPattern == 2) {     // concrete
        k = smoothstep(0.35, 0.9, fbm(q, 2.0)) * 0.8;
        mul = 0.93 + 0.12 * tnoise(q, 23.0);
    } else if (uPattern == 3) {     // grass
        k = smoothstep(0.3, 0.8, fbm(q, 1.3));
        mul = 0.9 + 0.2 * tnoise(q, 31.0);
    } else if (uPattern == 4) {     // sand: patches and wind ripples
        float ripples = floor(9.0 * uPeriod / 6.2831853 + 0.5) * 6.2831853;
        k = smoothstep(0.4, 0.9, tnoise(q, 1.7)) * 0.7 + 0.3 * (0.5 + 0.5 * sin(q.x * ripples + tnoise(q, 3.0) * 4.0)) * 0.4;
        mul = 0.95 + 0.1 * tnoise(q, 40.0);
    } else if (uPattern == 5) {     // camouflage
        k = step(0.52, fbm(q, 1.1));
        third = step(0.42, 0.65 * tnoise(q, vec2(1.9), vec2(3.3)) + 0.35 * tnoise(q, vec2(1.9 * 2.7), vec2(16.0))) * (1.0 - k);
    } else if (uPattern == 6) {     // metal
        k = 0.35 * tnoise(q, vec2(2.0, 60.0), vec2(0.0)) + 0.5 * step(0.97, fract(uv.y * 0.5));
    } else if (uPattern == 7) {     // wood
        float g = fract(uv.y * 3.0 + tnoise(q, vec2(0.5, 3.0), vec2(0.0)) * 1.5);
        k = smoothstep(0.6, 1.0, g) * 0.8 + step(0.94, fract(uv.y * 0.5)) * 0.6;
    } else if (uPattern == 8) {     // snow
        k = smoothstep(0.5, 1.0, fbm(q, 1.5)) * 0.5;
        mul = 0.97 + 0.06 * tnoise(q, 50.0);
    } else if (uPattern == 9) {     // asphalt (painted lines are drawn in world space)
        k = tnoise(q, 37.0) * 0.3;
    } else if (uPattern == 10) {    // windows: panes on walls
        vec2 cell = fract(uv);
        k = step(0.22, cell.x) * step(cell.x, 0.78) * step(0.3, cell.y) * step(cell.y, 0.82);
        extra = 0.3 + 0.5 * hash(mod(floor(uv), vec2(uPeriod)));
    } else if (uPattern == 11) {    // stripes on walls
        k = step(0.5, fract(uv.x));
    } else if (uPattern == 12) {    // checker
        k = mod(floor(uv.x) + floor(uv.y), 2.0);
    } else if (uPattern == 13) {    // fabric
        k = 0.5 * (step(0.5, fract(uv.x * 4.0)) + step(0.5, fract(uv.y * 4.0))) * 0.6 + tnoise(q, 3.0) * 0.3;
    } else if (uPattern == 14) {    // water
        float waves = tnoise(q, 3.0) * 0.6 + tnoise(q, 7.0) * 0.4;
        k = waves * 0.7;
        extra = tnoise(q, 5.0);
    } else if (uPattern == 16) {    // stripes on floors: diagonal
        k = step(0.5, fract(uv.x + uv.y));
    }
    fragColor = vec4(clamp(k, 0.0, 1.0), mul - 0.5, third, extra);
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vShadow;
flat in vec4 vColor;
flat in vec4 vParams;
flat in vec4 vColor2;
flat in vec4 vEmission;
flat in vec4 vOutline;
uniform vec3 uEye;
uniform vec3 uSunDir;     // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uFogColor;
uniform vec2 uFog;        // start, end
uniform float uTime;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform sampler2DArray uPatterns;
uniform float uPatternRepeat;  // 1 / the tile's period
out vec4 fragColor;

float shadowAt() {
    vec3 s = vShadow.xyz / vShadow.w;
    // Outside the shadow box (or with shadows off) the sun is not blocked.
    vec3 inside = step(vec3(0.0), s) * step(s, vec3(1.0));
    float lit = texture(uShadowMap, clamp(s, 0.0, 1.0));
    return mix(1.0, lit, inside.x * inside.y * inside.z * float(uShadows));
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 base = vColor.rgb;
    vec3 alt = vColor2.rgb;
    int pattern = int(vParams.z + 0.5);
    // Pattern coordinates: the plane the surface faces most; x along it, y up on walls.
    vec3 a = abs(n);
    bool wall = a.y < 0.6;
    vec2 uv = (wall ? (a.x > a.z ? vWorld.zy : vWorld.xy) : vWorld.xz) * vParams.w;
    float layer = float(pattern == 11 && !wall ? 16 : pattern);
    vec2 scroll = pattern == 14 ? vec2(uTime * 0.05, uTime * 0.03) : vec2(0.0);
    vec4 t = texture(uPatterns, vec3((uv + scroll) * uPatternRepeat, layer));
    float k = t.r;
    float rough = vParams.x;
    base *= t.g + 0.5;
    base = mix(base, base * 0.7 + alt * 0.3, t.b);
    if (pattern == 10) {           // window panes only on upright walls, glossy
        float pane = k * step(a.y, 0.3);
        k = pane;
        rough = mix(rough, 0.08, pane);
        alt *= mix(1.0, t.a + 0.5, pane);
    } else if (pattern == 9 && dot(alt, vec3(0.333)) > 0.7) {  // asphalt with painted lines
        vec2 w = vWorld.xz;
        float centre = step(abs(w.y - floor(w.y / 20.0 + 0.5) * 20.0), 0.25) * step(fract(w.x * 0.05), 0.5);
        float edge = step(abs(fract(w.y * vParams.w) - 0.5), 0.012);
        k = max(k * 0.2, max(centre, edge));
    } else if (pattern == 14) {    // water: the waves tilt the normal
        n = normalize(n + vec3(k / 0.7 - 0.5, 0.0, t.a - 0.5) * 0.25);
    }
    vec3 albedo = mix(base, alt, k);
    vec3 v = normalize(uEye - vWorld);
    float ndl = max(dot(n, uSunDir), 0.0);
    float sh = shadowAt();
    vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(uSunDir + v);
    // exp2 of a line in the cosine is a cheap stand-in for pow(cos, shininess).
    float shin = mix(90.0, 6.0, rough);
    float spec = exp2(shin * (max(dot(n, h), 0.0) - 1.0) * 1.4427) * (1.0 - rough) * 0.9;
    vec3 specColor = mix(vec3(0.5), albedo, vParams.y);
    vec3 diffuse = albedo * (1.0 - 0.6 * vParams.y);
    vec3 lit = diffuse * (amb + uSunColor * (ndl * sh)) + specColor * (spec * sh * step(0.0001, ndl)) * uSunColor
             + albedo * vParams.y * amb * 0.4 + vEmission.rgb;
    vec3 color = mix(lit, albedo + vEmission.rgb, vEmission.w);
    float rim = 1.0 - max(dot(n, v), 0.0);
    color = mix(color, vOutline.rgb, clamp(rim * rim * 1.6, 0.0, 1.0) * vOutline.a);
    float dist = length(uEye - vWorld);
    float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0);
    // A filmic curve keeps bright sand and snow from burning out.
    color *= 0.8;
    color = clamp((color * (2.51 * color + 0.03)) / (color * (2.43 * color + 0.59) + 0.14), 0.0, 1.0);
    color = mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog));
    fragColor = vec4(color, vColor.a);
}
)";

// Reads just the position and the four model columns, at the same locations as kMeshVertex, so
// both shaders can draw from one vertex layout. The world position must be computed exactly as
// there, or shadows would come away from their casters. The uShadowMatrix given to the mesh shader
// has to describe the same view as uViewProj here, with clip space moved from -1..1 to 0..1,
// because shadowAt treats anything outside 0..1 as lit: clip x of -1 becomes 0, and 0 becomes 0.5.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

// The body is empty because depth is written by the pipeline itself and no colour is needed.
// Nothing is discarded and no alpha is read, so a caster's shadow is as solid as its geometry,
// whatever its colour.
inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// The far plane's point behind each corner, interpolated in homogeneous form (exact under
// perspective), so a pixel does not multiply by the inverse matrix itself.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// The division by w has to happen here, per pixel, since only the homogeneous point interpolates
// linearly. Below an upward slope of -0.02 the result is pure fog colour and from 0.08 pure sky,
// with an even mix at 0.03, so fogged ground meets the horizon without an edge. The clamp before
// pow matters because a negative base is undefined. The exp2 factors stand for powers of about 900
// and 12: at a cosine of 0.999 the disc is down to about 0.41 of its peak, while the glow has
// hardly changed. The sun is added after the fog blend, so fog does not dim it.
inline constexpr const char* kSkyFragment = R"(
in vec4 vFar;
uniform vec3 uEye;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uFogColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uEye);
    float up = dir.y;
    vec3 sky = mix(uSkyHorizon, uSkyTop, pow(clamp(up, 0.0, 1.0), 0.55));
    sky = mix(uFogColor, sky, smoothstep(-0.02, 0.08, up));
    float sun = max(dot(dir, uSunDir), 0.0);
    // exp2 of a line in the cosine stands in for its powers (the disc and the glow).
    sky += uSunColor * (exp2((sun - 1.0) * 1298.4) * 2.5 + exp2((sun - 1.0) * 17.31) * 0.18);
    fragColor = vec4(sky, 1.0);
}
)";

// Camera-facing quads for particles and trail ribbons, built on the CPU.
inline constexpr const char* kBillboardVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

// With uRound at 1 the quad becomes a soft disc: alpha is 1 at the centre, 0.75 halfway out and 0
// at the rim, and the clamp keeps the corners, where d is about 1.41, from going negative.
// Otherwise it is a ribbon that is full across the middle third of its width and fades to both
// edges; at v = 0.1 alpha is 0.3. Being a uniform, uRound cannot change within a draw call, so
// particles and trails need separate ones. The colour is not multiplied by alpha here, so blending
// has to do that. The discard spares blending pixels that would barely show.
inline constexpr const char* kBillboardFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform int uRound;
out vec4 fragColor;
void main() {
    float a = 1.0;
    if (uRound == 1) { float d = length(vUv - 0.5) * 2.0; a = clamp(1.0 - d * d, 0.0, 1.0); }
    else { a = 1.0 - abs(vUv.y - 0.5) * 2.0; a = clamp(a * 1.5, 0.0, 1.0); }
    fragColor = vec4(vColor.rgb, vColor.a * a);
    if (fragColor.a < 0.01) discard;
}
)";

}  // namespace render::shaders
