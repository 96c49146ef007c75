// ui_shaders.h: GLSL of the UI pass: sprites drawn from signed distances (shapes, borders,
// gradients, shadows, gloss, icons, the scope), and text glyphs from the atlas.
#pragma once

namespace render::shaders {

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;   // pixels from the rectangle's centre
layout(location = 2) in vec2 aHalf;    // half size, pixels
layout(location = 3) in vec4 aTop;
layout(location = 4) in vec4 aBottom;
layout(location = 5) in vec4 aBorder;
layout(location = 6) in vec4 aIconColor;
layout(location = 7) in vec4 aShape;   // shape, radius px, border px, icon
layout(location = 8) in vec4 aExtra;   // icon scale, gloss, shadow, time
layout(location = 9) in vec4 aFill;    // method (-1 none), origin, amount, clockwise
uniform vec2 uScreen;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec4 vTop, vBottom, vBorder, vIconColor, vShape, vExtra, vFill;
void main() {
    vLocal = aLocal; vHalf = aHalf; vTop = aTop; vBottom = aBottom; vBorder = aBorder;
    vIconColor = aIconColor; vShape = aShape; vExtra = aExtra; vFill = aFill;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Compiled four times (UI_KIND 0: shapes; 1: shapes with icons and fills; 2: the scope; 3: large
// plain rectangles of one colour), since a
// software rasteriser pays for every branch of a shader at every pixel. The icons' distances are
// baked once into a texture array (UI_ICON_BAKE, one layer per icon, kIconExtent icon units
// from the centre to each side), so an icon's pixel reads one texel.
inline constexpr const char* kUiFragment = R"(
const float kIconExtent = 1.25;
out vec4 fragColor;
#ifndef UI_ICON_BAKE
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec4 vTop, vBottom, vBorder, vIconColor, vShape, vExtra, vFill;
uniform sampler2DArray uIcons;
#endif

float sdBox(vec2 p, vec2 b, float r) { vec2 q = abs(p) - b + r; return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r; }
float sdSeg(vec2 p, vec2 a, vec2 b) { vec2 pa = p - a, ba = b - a; float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0); return length(pa - ba * h); }
float sdTri(vec2 p, vec2 a, vec2 b, vec2 c) {
    vec2 e0 = b - a, e1 = c - b, e2 = a - c, v0 = p - a, v1 = p - b, v2 = p - c;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)), vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))), vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float sdStar(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float sdHeart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot(p - vec2(0.25, 0.75), p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot(p - vec2(0.0, 1.0), p - vec2(0.0, 1.0)), dot(p - 0.5 * max(p.x + p.y, 0.0), p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}
float ring(vec2 p, float r, float w) { return abs(length(p) - r) - w; }

#ifdef UI_ICON_BAKE
// Icons in -1..1 (y up); negative inside.
float icon(int id, vec2 p) {
    if (id == 0) return sdTri(p, vec2(-0.55, -0.75), vec2(-0.55, 0.75), vec2(0.75, 0.0)) - 0.06;            // play
    if (id == 1) { float roof = sdTri(p, vec2(-0.9, 0.05), vec2(0.9, 0.05), vec2(0.0, 0.85)) - 0.04;        // home
        float body = sdBox(p - vec2(0.0, -0.42), vec2(0.6, 0.48), 0.05);
        float door = sdBox(p - vec2(0.0, -0.58), vec2(0.16, 0.32), 0.03);
        return max(min(roof, body), -door); }
    if (id == 2) { float a = atan(p.y, p.x); float r = ring(p, 0.62, 0.14);                                 // retry
        r = max(r, -(sdTri(p, vec2(0.0, 0.0), vec2(1.2, 0.9), vec2(1.2, 0.1))));
        float head = sdTri(p, vec2(0.35, 0.3), vec2(0.98, 0.5), vec2(0.75, -0.1)) - 0.03;
        return min(r, head); }
    if (id == 3) { float a = sdTri(p, vec2(-0.75, -0.7), vec2(-0.75, 0.7), vec2(0.1, 0.0)) - 0.05;          // next
        float b = sdTri(p, vec2(0.0, -0.7), vec2(0.0, 0.7), vec2(0.85, 0.0)) - 0.05; return min(a, b); }
    if (id == 4) return min(sdSeg(p, vec2(-0.6, -0.6), vec2(0.6, 0.6)), sdSeg(p, vec2(-0.6, 0.6), vec2(0.6, -0.6))) - 0.15; // close
    if (id == 5) return length(p) - 0.9;                                                                    // coin
    if (id == 6) { float body = sdBox(p - vec2(0.0, -0.25), vec2(0.28, 0.6), 0.06);                         // bullet
        float tip = length((p - vec2(0.0, 0.35)) * vec2(1.0, 0.55)) - 0.28; return min(body, tip); }
    if (id == 7) return sdStar(p * vec2(1.0, -1.0) * -1.0, 0.95, 0.45);                                     // star
    if (id == 8) { float a = atan(p.y, p.x); float teeth = smoothstep(-0.2, 0.2, sin(a * 8.0)) * 0.2;       // gear
        return max(length(p) - (0.68 + teeth), -(length(p) - 0.28)); }
    if (id == 9) { float body = sdBox(p - vec2(0.0, -0.3), vec2(0.62, 0.48), 0.1);                          // lock
        float shackle = max(ring(p - vec2(0.0, 0.2), 0.4, 0.11), -p.y + 0.2);
        return min(body, shackle); }
    if (id == 10) { float body = sdBox(p - vec2(-0.2, 0.0), vec2(0.55, 0.45), 0.12);                        // video
        float lens = sdTri(p, vec2(0.35, 0.0), vec2(0.95, 0.45), vec2(0.95, -0.45)); return min(body, lens); }
    if (id == 11) return min(sdSeg(p, vec2(0.35, 0.7), vec2(-0.35, 0.0)), sdSeg(p, vec2(-0.35, 0.0), vec2(0.35, -0.7))) - 0.17; // arrow_left
    if (id == 12) return min(sdSeg(p, vec2(-0.35, 0.7), vec2(0.35, 0.0)), sdSeg(p, vec2(0.35, 0.0), vec2(-0.35, -0.7))) - 0.17; // arrow_right
    if (id == 13) return min(sdSeg(p, vec2(-0.65, 0.0), vec2(-0.2, -0.5)), sdSeg(p, vec2(-0.2, -0.5), vec2(0.7, 0.55))) - 0.15; // check
    if (id == 14) { float skull = min(length(p - vec2(0.0, 0.15)) - 0.7, sdBox(p - vec2(0.0, -0.55), vec2(0.38, 0.25), 0.08)); // skull
        float eyes = min(length(p - vec2(-0.28, 0.12)) - 0.18, length(p - vec2(0.28, 0.12)) - 0.18);
        return max(skull, -eyes); }
    if (id == 15) { float bow = ring(p - vec2(-0.45, 0.0), 0.3, 0.12);                                      // key
        float bar = sdBox(p - vec2(0.3, 0.0), vec2(0.5, 0.1), 0.02);
        float bit = sdBox(p - vec2(0.65, -0.18), vec2(0.1, 0.15), 0.02);
        return min(min(bow, bar), bit); }
    if (id == 16) { float box = sdBox(p - vec2(0.0, -0.15), vec2(0.85, 0.55), 0.1);                         // chest
        float line = abs(p.y - 0.05) - 0.05; float lockp = sdBox(p - vec2(0.0, 0.0), vec2(0.12, 0.16), 0.03);
        return max(box, -min(line, lockp) * step(abs(p.x), 0.84)); }
    if (id == 17) return sdHeart(p * 1.1 + vec2(0.0, 0.55)) / 1.1;                                           // heart
    if (id == 18) { float r = ring(p, 0.62, 0.08);                                                          // crosshair
        float l = min(sdBox(p, vec2(0.95, 0.06), 0.0), sdBox(p, vec2(0.06, 0.95), 0.0));
        l = max(l, -(length(p) - 0.22));
        return min(min(r, l), length(p) - 0.09); }
    if (id == 19) { float sp = min(sdBox(p - vec2(-0.55, 0.0), vec2(0.18, 0.25), 0.03),                     // sound
                                   sdTri(p, vec2(-0.5, 0.0), vec2(0.05, 0.6), vec2(0.05, -0.6)));
        float waves = max(ring(p - vec2(0.05, 0.0), 0.45, 0.07), -p.x + 0.25);
        return min(sp, waves); }
    if (id == 20) { float head = length((p - vec2(-0.3, -0.55)) * vec2(1.0, 1.4)) - 0.28;                   // music
        float stem = sdBox(p - vec2(-0.05, 0.1), vec2(0.07, 0.65), 0.0);
        float flag = sdSeg(p, vec2(-0.05, 0.75), vec2(0.45, 0.35)) - 0.09; return min(min(head, stem), flag); }
    if (id == 21) { float phone = max(sdBox(p, vec2(0.35, 0.65), 0.1), -sdBox(p, vec2(0.22, 0.48), 0.04)); // vibrate
        float w = min(sdSeg(p, vec2(-0.6, 0.3), vec2(-0.6, -0.3)), sdSeg(p, vec2(0.6, 0.3), vec2(0.6, -0.3))) - 0.06;
        return min(phone, w); }
    if (id == 22) return min(sdBox(p, vec2(0.75, 0.16), 0.05), sdBox(p, vec2(0.16, 0.75), 0.05));         // plus
    if (id == 23) return min(sdBox(p - vec2(-0.32, 0.0), vec2(0.16, 0.7), 0.04), sdBox(p - vec2(0.32, 0.0), vec2(0.16, 0.7), 0.04)); // pause
    if (id == 24) { float box = sdBox(p - vec2(0.0, -0.25), vec2(0.7, 0.5), 0.06);                          // gift
        float lid = sdBox(p - vec2(0.0, 0.35), vec2(0.8, 0.14), 0.04);
        float rib = sdBox(p, vec2(0.12, 0.9), 0.0);
        return max(min(box, lid), -(max(rib, -0.03))) ; }
    if (id == 25) return min(ring(p - vec2(-0.42, 0.0), 0.33, 0.1), ring(p - vec2(0.42, 0.0), 0.33, 0.1));  // infinity
    if (id == 26) return min(length(p - vec2(0.0, -0.2)) - 0.5, sdBox(p - vec2(-0.1, 0.45), vec2(0.14, 0.45), 0.12)); // hand
    return 1.0;
}

uniform int uIcon;
uniform float uSize;
void main() {
    vec2 q = (gl_FragCoord.xy / uSize * 2.0 - 1.0) * kIconExtent;
    fragColor = vec4(icon(uIcon, q), 0.0, 0.0, 1.0);
}
#else

float coverage(float d) { return clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0); }

void main() {
#if UI_KIND == 3
    fragColor = vTop;  // a large plain rectangle: one colour, no edges to smooth
    return;
#endif
    vec2 p = vLocal;
    vec2 h = vHalf;
    int shape = int(vShape.x + 0.5);
    float radius = vShape.y, border = vShape.z;
    int iconId = int(vShape.w + 0.5) - 1;
    float minHalf = min(h.x, h.y);

#if UI_KIND == 1
    // Fills: draw only the filled part.
    if (vFill.x > -0.5) {
        int method = int(vFill.x + 0.5), origin = int(vFill.y + 0.5);
        float amount = vFill.z;
        vec2 uv = p / (2.0 * h) + 0.5;
        if (method == 0) { float t = origin == 1 ? 1.0 - uv.x : uv.x; if (t > amount) discard; }
        else if (method == 1) { float t = origin == 1 ? 1.0 - uv.y : uv.y; if (t > amount) discard; }
        else {
            float start = origin == 0 ? -1.5707963 : origin == 1 ? 0.0 : origin == 2 ? 1.5707963 : 3.1415926;
            float a = atan(p.y, p.x) - start;
            if (vFill.w > 0.5) a = -a;
            a = mod(a, 6.2831853) / 6.2831853;
            if (a > amount) discard;
        }
    }
#endif

    // Every shape from one rounded box (a circle is a square rounded all the way, a ring the
    // circle's band), so a pixel evaluates one distance, not one per shape.
    bool isRound = shape == 2 || shape == 3;
    float corner = shape == 0 ? 0.0 : shape == 1 ? min(radius, minHalf) : minHalf;
    float d = sdBox(p, isRound ? vec2(minHalf) : h, corner);
    if (shape == 3) d = abs(d + minHalf * 0.2) - minHalf * 0.2;
    if (shape > 4) d = -1.0;

    vec4 color = vec4(0.0);
#if UI_KIND == 2
    {  // the scope: dark around a round lens, crosshair and mil marks
        float lens = vExtra.w > 0.0 ? vExtra.w : 0.46;
        float R = 2.0 * h.y * lens;
        float r = length(p);
        float edge = clamp((r - R) / 3.0, 0.0, 1.0);
        vec4 ring_ = vec4(vBorder.rgb, 1.0);
        float vignette = smoothstep(R * 0.55, R, r) * 0.55;
        color = mix(vec4(0.0, 0.0, 0.0, vignette), ring_, edge);
        float glint = clamp(1.0 - abs(r - R * 0.985) / 2.5, 0.0, 1.0) * 0.35;
        color.rgb += vec3(glint);
        if (r < R) {
            float thin = max(1.0, R * 0.004), thick = max(3.0, R * 0.018);
            float gap = R * 0.06;
            float lx = abs(p.y) < thin ? 1.0 : 0.0, ly = abs(p.x) < thin ? 1.0 : 0.0;
            float post = ((abs(p.y) < thick && abs(p.x) > R * 0.55) || (abs(p.x) < thick && abs(p.y) > R * 0.55 && p.y < 0.0) ||
                          (abs(p.x) < thick && p.y > R * 0.55)) ? 1.0 : 0.0;
            float cross_ = max(max(lx, ly) * step(gap, max(abs(p.x), abs(p.y))), post);
            // Mil marks: five each way along both lines, at the nearest whole step.
            float step_ = R * 0.09;
            vec2 ap = abs(p);
            vec2 k = clamp(floor(ap / step_ + 0.5), 1.0, 5.0) * step_;
            vec2 nearMark = step(abs(ap - k), vec2(thin * 1.5)) * step(ap.yx, vec2(R * 0.025));
            float marks = max(nearMark.x, nearMark.y) * step(0.5, vIconColor.a);
            vec4 ret = vec4(vTop.rgb, vTop.a);
            color = mix(color, ret, max(cross_, marks) * ret.a);
            float dot_ = coverage(r - max(2.5, R * 0.012));
            color = mix(color, vec4(vBottom.rgb, 1.0), dot_);
        }
        fragColor = color;
        return;
    }
#else
    if (shape <= 4) {
        float t = clamp(0.5 - p.y / (2.0 * h.y), 0.0, 1.0);  // 0 top .. 1 bottom
        vec4 fill = mix(vTop, vBottom, t);
        if (vExtra.y > 0.5) {  // gloss over the top half
            float g = smoothstep(0.0, h.y * 0.1, p.y) * (1.0 - smoothstep(h.y * 0.1, h.y, p.y));
            fill.rgb = mix(fill.rgb, vec3(1.0), 0.18 * step(0.0, p.y) + g * 0.05);
        }
        float inside = coverage(d);
        color = vec4(fill.rgb, fill.a * inside);
        if (border > 0.0 && vBorder.a > 0.0) {
            float b = coverage(-(d + border));  // outside the inner edge
            float mixB = b * inside * vBorder.a;
            color.rgb = mix(color.rgb, vBorder.rgb, mixB / max(color.a, 1e-4) * step(1e-4, color.a));
            color.a = max(color.a, mixB);
        }
        if (vExtra.z > 0.5) {  // soft drop shadow
            vec2 q = p - vec2(0.0, -minHalf * 0.08 - 2.0);
            float ds = sdBox(q, shape == 2 ? vec2(minHalf) : h,
                             shape == 2 || shape == 4 ? minHalf : shape == 1 ? min(radius, minHalf) : 0.0);
            float sh = (1.0 - smoothstep(-2.0, minHalf * 0.18 + 4.0, ds)) * 0.45 * vTop.a;
            color.rgb = color.rgb * color.a / max(color.a + sh * (1.0 - color.a), 1e-4);
            color.a = color.a + sh * (1.0 - color.a);
        }
    }
#if UI_KIND == 1
    if (iconId >= 0 && vExtra.x > 0.0) {
        float s = minHalf * vExtra.x;
        vec2 q = p / s;
        // Beyond the baked square, the distance to its edge is added.
        vec2 qc = clamp(q, -kIconExtent, kIconExtent);
        float baked = texture(uIcons, vec3(qc / (2.0 * kIconExtent) + 0.5, float(iconId))).r;
        float di = (baked + length(q - qc)) * s;
        float ci = coverage(di);
        vec4 ic = vIconColor;
        if (iconId == 5) {  // coin: gold with a rim and a shine
            float rim = abs(length(q) - 0.68) - 0.07;
            ic = mix(vec4(1.0, 0.8, 0.2, 1.0), vec4(0.85, 0.55, 0.05, 1.0), coverage(rim * s));
            ic.rgb += vec3(0.25) * smoothstep(0.2, 0.9, q.y - q.x * 0.3) * 0.5;
            ic *= vec4(vIconColor.rgb, vIconColor.a);
        }
        // A thin dark outline keeps light icons readable on light buttons.
        float outline = coverage(di - max(1.5, s * 0.06)) * (1.0 - ci);
        vec4 under = mix(color, vec4(0.0, 0.0, 0.0, 0.5 * ic.a), outline * (shape == 6 ? 1.0 : 0.5));
        under.a = max(color.a, outline * 0.5 * ic.a);
        color = mix(under, vec4(ic.rgb, 1.0), ci * ic.a);
        color.a = max(under.a, ci * ic.a);
    }
#endif
#endif
    if (color.a < 0.003) discard;
    fragColor = color;
}
#endif
)";

// Uses the same pixel to clip mapping as the sprites, so text and shapes given in the same window
// pixels line up: y 0 lands on -1, the bottom edge, and y equal to uScreen.y on 1, the top.
// uScreen must be set on this program too, since uniforms belong to one program, and neither part
// may be zero because the position is divided by it. A vertex is 8 floats: position, atlas
// coordinate, colour. The colour is not flat here, so vertices of one glyph with different colours
// would blend across it.
inline constexpr const char* kGlyphVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0); }
)";

inline constexpr const char* kGlyphFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float a = texture(uAtlas, vUv).r;
    fragColor = vec4(vColor.rgb, vColor.a * a);
    if (fragColor.a < 0.003) discard;
}
)";

}  // namespace render::shaders
