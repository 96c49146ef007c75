// scene_shaders.h: GLSL of the 3D pass: lit instanced meshes with generated world-space
// textures, shadows and fog; the shadow pass; the sky; particles and trails.
#pragma once

namespace render::shaders {

// GLSL sources for the scene's programs: meshes, the shadow map, the sky behind them, and
// particles or trails. The mesh and shadow vertex shaders read the instance matrix from the same
// locations, 2 to 5, so one vertex layout can serve both. Mesh pixels fade to uFogColor after
// their tone curve, and the sky, which has no curve, uses uFogColor below the horizon, so one
// value for both makes far ground and sky meet. The mesh shader divides the normal by the squared
// scale of each axis before applying the matrix: with x stretched by 2, x is divided by 4 and
// doubled, giving the needed half.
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
out vec3 vLocalN;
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
    vLocalN = aNormal;
    vWorld = world.xyz;
    vShadow = uShadowMatrix * world;
    vColor = iColor; vParams = iParams; vColor2 = iColor2; vEmission = iEmission; vOutline = iOutline;
    gl_Position = uViewProj * world;
}
)";

// The pattern number picks how k, the share of the second colour, is worked out; 0 or an unlisted
// number leaves k at 0 and so the plain first colour. Patterns use world position, so they do not
// stretch with an object's scale but slide across it when it moves. Points outside the shadow map
// count as lit, and surfaces turned from the sun skip the lookup. An emission w above 0.5 bypasses
// lighting but not outline, tone curve or fog. With fog from 50 to 150, a distance of 75 gives
// 0.25, which the smooth curve lowers to about 0.16.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocalN;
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
uniform float uShadowTexel;
out vec4 fragColor;

float hash(vec2 p) { p = fract(p * vec2(123.34, 456.21)); p += dot(p, p + 45.32); return fract(p.x * p.y); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float fbm(vec2 p) { return 0.65 * noise(p) + 0.35 * noise(p * 2.7 + 7.1); }

// Pattern coordinates: the plane the surface faces most; x along it, y up on walls.
vec2 planeUV(vec3 p, vec3 n, out bool wall) {
    vec3 a = abs(n);
    wall = a.y < 0.6;
    if (!wall) return p.xz;
    return a.x > a.z ? vec2(p.z, p.y) : vec2(p.x, p.y);
}

float shadowAt() {
    if (uShadows == 0) return 1.0;
    vec3 s = vShadow.xyz / vShadow.w;
    if (s.x < 0.0 || s.x > 1.0 || s.y < 0.0 || s.y > 1.0 || s.z > 1.0) return 1.0;
    // One filtered comparison: the sampler blends the four nearest texels' answers.
    return texture(uShadowMap, s);
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 base = vColor.rgb;
    vec3 alt = vColor2.rgb;
    int pattern = int(vParams.z + 0.5);
    float sc = vParams.w;
    bool wall;
    vec2 uv = planeUV(vWorld, n, wall) * sc;
    float rough = vParams.x;
    float k = 0.0;  // how much of the second colour
    if (pattern == 1) {            // brick
        vec2 b = uv * vec2(1.0, 2.0);
        if (mod(floor(b.y), 2.0) > 0.5) b.x += 0.5;
        vec2 f = fract(b);
        float mortar = step(f.x, 0.06) + step(f.y, 0.1);
        k = clamp(mortar, 0.0, 1.0);
        base *= 0.85 + 0.3 * hash(floor(b));
    } else if (pattern == 2) {     // concrete
        k = smoothstep(0.35, 0.9, fbm(uv * 2.0)) * 0.8;
        base *= 0.93 + 0.12 * noise(uv * 23.0);
    } else if (pattern == 3) {     // grass
        k = smoothstep(0.3, 0.8, fbm(uv * 1.3));
        base *= 0.9 + 0.2 * noise(uv * 31.0);
    } else if (pattern == 4) {     // sand
        k = smoothstep(0.4, 0.9, noise(uv * 1.7)) * 0.7 + 0.3 * (0.5 + 0.5 * sin(uv.x * 9.0 + noise(uv * 3.0) * 4.0)) * 0.4;
        base *= 0.95 + 0.1 * noise(uv * 40.0);
    } else if (pattern == 5) {     // camouflage
        float c = fbm(uv * 1.1);
        k = step(0.52, c);
        base = mix(base, base * 0.7 + alt * 0.3, step(0.42, fbm(uv * 1.9 + 3.3)) * (1.0 - k));
    } else if (pattern == 6) {     // metal
        k = 0.35 * noise(vec2(uv.x * 2.0, uv.y * 60.0)) + 0.5 * step(0.97, fract(uv.y * 0.5));
    } else if (pattern == 7) {     // wood
        float g = fract(uv.y * 3.0 + noise(uv * vec2(0.5, 3.0)) * 1.5);
        k = smoothstep(0.6, 1.0, g) * 0.8 + step(0.94, fract(uv.y * 0.5)) * 0.6;
    } else if (pattern == 8) {     // snow
        k = smoothstep(0.5, 1.0, fbm(uv * 1.5)) * 0.5;
        base *= 0.97 + 0.06 * noise(uv * 50.0);
    } else if (pattern == 9) {     // asphalt, with painted lines when the second colour is paint
        k = noise(uv * 37.0) * 0.3;
        if (dot(alt, vec3(0.333)) > 0.7) {
            vec2 w = vWorld.xz;
            float centre = step(abs(w.y - floor(w.y / 20.0 + 0.5) * 20.0), 0.25) * step(fract(w.x * 0.05), 0.5);
            float edge = step(abs(fract(w.y * sc) - 0.5), 0.012);
            k = max(k * 0.2, max(centre, edge));
        }
    } else if (pattern == 10) {    // windows
        if (wall && abs(n.y) < 0.3) {
            vec2 cell = fract(uv);
            float inside = step(0.22, cell.x) * step(cell.x, 0.78) * step(0.3, cell.y) * step(cell.y, 0.82);
            k = inside;
            if (inside > 0.5) {
                rough = 0.08;
                alt *= 0.8 + 0.5 * hash(floor(uv));
            }
        }
    } else if (pattern == 11) {    // stripes
        k = step(0.5, fract((wall ? uv.x : uv.x + uv.y) * 1.0));
    } else if (pattern == 12) {    // checker
        k = mod(floor(uv.x) + floor(uv.y), 2.0);
    } else if (pattern == 13) {    // fabric
        k = 0.5 * (step(0.5, fract(uv.x * 4.0)) + step(0.5, fract(uv.y * 4.0))) * 0.6 + noise(uv * 3.0) * 0.3;
    } else if (pattern == 14) {    // water
        vec2 w = uv + vec2(uTime * 0.05, uTime * 0.03);
        float waves = noise(w * 3.0) * 0.6 + noise(w * 7.0 - uTime * 0.1) * 0.4;
        k = waves * 0.7;
        n = normalize(n + vec3(waves - 0.5, 0.0, noise(w * 5.0) - 0.5) * 0.25);
    }
    vec3 albedo = mix(base, alt, clamp(k, 0.0, 1.0));
    vec3 color;
    vec3 v = normalize(uEye - vWorld);
    if (vEmission.w > 0.5) {
        color = albedo + vEmission.rgb;
    } else {
        float ndl = max(dot(n, uSunDir), 0.0);
        float sh = ndl > 0.0 ? shadowAt() : 0.0;
        vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
        vec3 h = normalize(uSunDir + v);
        float shin = mix(90.0, 6.0, rough);
        float spec = pow(max(dot(n, h), 0.0), shin) * (1.0 - rough) * 0.9;
        vec3 specColor = mix(vec3(0.5), albedo, vParams.y);
        vec3 diffuse = albedo * (1.0 - 0.6 * vParams.y);
        color = diffuse * (amb + uSunColor * ndl * sh) + specColor * spec * uSunColor * sh
              + albedo * vParams.y * amb * 0.4 + vEmission.rgb;
    }
    if (vOutline.a > 0.0) {
        float rim = pow(1.0 - max(dot(n, v), 0.0), 2.0);
        color = mix(color, vOutline.rgb, clamp(rim * 1.6, 0.0, 1.0) * vOutline.a);
    }
    float dist = length(uEye - vWorld);
    float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0);
    // A filmic curve keeps bright sand and snow from burning out.
    color *= 0.8;
    color = clamp((color * (2.51 * color + 0.03)) / (color * (2.43 * color + 0.59) + 0.14), 0.0, 1.0);
    color = mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog));
    fragColor = vec4(color, vColor.a);
}
)";

// Location 1, the normal, is left out because depth does not need it; the other locations must
// stay in step with kMeshVertex. The position is built by the same product as there, so the depths
// stored here can be compared with vShadow, provided uViewProj and uShadowMatrix come from the
// same light view.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

// Nothing is written because the rasteriser stores depth by itself. Colour and alpha are not
// looked at, so a see-through instance drawn with this program would cast a full shadow.
inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// Draw three vertices with no attributes: gl_VertexID gives the corners (-1,-1), (3,-1) and
// (-1,3), one triangle that covers the whole screen. Its depth lies just short of the far plane,
// so a less-than test still passes against a buffer cleared to 1, while nearer geometry hides the
// sky.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uFogColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    float up = dir.y;
    vec3 sky = mix(uSkyHorizon, uSkyTop, pow(clamp(up, 0.0, 1.0), 0.55));
    sky = mix(uFogColor, sky, smoothstep(-0.02, 0.08, up));
    float sun = max(dot(dir, uSunDir), 0.0);
    sky += uSunColor * (pow(sun, 900.0) * 2.5 + pow(sun, 12.0) * 0.18);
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

// With uRound at 1 the quad becomes a soft disc: halfway from centre to rim d is 0.5 and alpha
// 0.75. Otherwise it is a ribbon that fades across v; the factor 1.5 with the clamp keeps the
// middle third at full strength. Nearly clear pixels are discarded, so they neither blend nor
// touch depth.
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
