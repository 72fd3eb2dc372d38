// Renderer benchmark: a headless 768 x 1024 frame of bouncing sprites, particle effects
// and erase stamps into a full-frame canvas. Prints `name value` lines.
//
//   render_bench [--sprites N] [--particles M] [--stamps K] [--frames F] [--seed S]
//                [--variant engine|raw] [--save PNG]
//
// --variant raw draws the same quads with a minimal hand-written OpenGL ES 2 loop
// instead of the engine's renderer: the same scene is simulated (the same sprite nodes
// and particle systems move), then every quad is written into one vertex buffer per
// texture and blend and drawn, so the two variants' difference is the drawing path.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <GLES2/gl2.h>

#include "alloc_counter.h"
#include "base/random.h"
#include "gfx/counters.h"
#include "gfx/image.h"
#include "gfx/render_context.h"
#include "gfx/texture.h"
#include "platform/files.h"
#include "platform/window.h"
#include "scene/canvas.h"
#include "scene/particle_system.h"
#include "scene/sprite.h"

namespace {

using namespace engine;

// Times a fixed, seeded scene drawn either by the engine's renderer or by RawLoop, and reports
// medians, a 95th percentile and per-frame averages. Each frame first moves the sprites and
// updates the emitters in the same way for both variants, then branches into one of the two
// drawing paths. Both paths stamp the brush into the canvas, then draw the canvas, the sprites and
// the particles in that order, and end with glFinish so that the timing covers the finished
// drawing. Warm-up frames run through the same code but are left out of the results. The window
// and context must exist before any texture, node or RawLoop buffer is made.
constexpr int kWidth = 768, kHeight = 1024;
constexpr int kWarmupFrames = 60;
// The scene advances by this fixed step however long a frame really took, so a slow variant still
// draws the same frames as a fast one.
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr Color4F kBackground{0.11f, 0.07f, 0.25f, 1};
constexpr Color4F kCanvasColour{0.23f, 0.11f, 0.37f, 1};
constexpr int kEmitters = 10;

// Holds the defaults for flags that are not given. The four counts are reached through kIntFlags;
// seed, raw and save have their own branches in parse.
struct Options {
    int sprites = 2000;
    int particles = 2000;
    int stamps = 200;
    int frames = 600;
    unsigned seed = 1;
    bool raw = false;
    const char* save = nullptr;  // the last frame as a PNG, to see that both variants draw the same
};

// Ties a flag to the Options member it sets, so a new integer option needs just a member and a row
// in kIntFlags.
struct Flag {
    const char* name;
    int Options::*field;
};

constexpr Flag kIntFlags[] = {
    {"--sprites", &Options::sprites},
    {"--particles", &Options::particles},
    {"--stamps", &Options::stamps},
    {"--frames", &Options::frames},
};

// Takes the arguments as flag and value pairs. A missing value, an unknown flag or an unknown
// variant prints a message and returns false, and main then exits with 2.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; i += 2) {
        const char* flag = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", flag);
            return false;
        }
        const char* value = argv[i + 1];
        if (std::strcmp(flag, "--seed") == 0) {
            o.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
            continue;
        }
        if (std::strcmp(flag, "--save") == 0) {
            o.save = value;
            continue;
        }
        if (std::strcmp(flag, "--variant") == 0) {
            o.raw = std::strcmp(value, "raw") == 0;
            if (!o.raw && std::strcmp(value, "engine") != 0) {
                std::fprintf(stderr, "--variant is engine or raw, not %s\n", value);
                return false;
            }
            continue;
        }
        const Flag* f = std::find_if(std::begin(kIntFlags), std::end(kIntFlags),
                                     [&](const Flag& k) { return std::strcmp(k.name, flag) == 0; });
        if (f == std::end(kIntFlags)) {
            std::fprintf(stderr, "unknown option %s\n", flag);
            return false;
        }
        // atoi turns text that is no number into 0, and a negative count becomes 0 too. For
        // sprites, particles and stamps, 0 leaves that part out of the scene.
        o.*(f->field) = std::max(0, std::atoi(value));
    }
    // At least one frame must be measured: percentile needs a value to pick and the averages
    // divide by this count.
    o.frames = std::max(1, o.frames);
    return true;
}

// A disc of `radius` with a soft edge `soft` pixels wide, straight alpha.
Image disc(int side, float radius, float soft, Color3B colour) {
    Image image(side, side);
    const float c = side / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The added 0.5 measures from the pixel's centre, which keeps the disc symmetric about
            // c.
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            // Alpha is one half exactly at the radius. With radius 30 and soft 2 it is 1 at
            // distance 29, 0.5 at 30 and 0 at 31.
            const float a = std::clamp((radius - d) / soft + 0.5f, 0.0f, 1.0f);
            image.set(x, y, {colour.r, colour.g, colour.b, static_cast<std::uint8_t>(std::lround(a * 255))});
        }
    return image;
}

// A dot fading from the middle to the edge.
Image softDot(int side) {
    Image image(side, side);
    const float c = side / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
            const float a = std::clamp(1 - d, 0.0f, 1.0f);
            // Squaring makes the dot fade faster than linearly: halfway out a is 0.5, and the
            // stored alpha is 0.25 * 255, rounded to 64.
            image.set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * a * 255))});
        }
    return image;
}

// The particle description the emitters share: life 1 s, size 24 +- 8 to 8, speed
// 100 +- 50, angle 90 +- 60, gravity (0, -100), additive.
std::string particleDescription(float perSecond) {
    struct Key {
        const char* name;
        double value;
    };
    // With a life of 1 second, the emission rate is also about the number alive at once.
    // maxParticles leaves headroom above that: a rate of 200 gives 240 + 1 = 241.
    const Key keys[] = {
        {"emitterType", 0},           {"maxParticles", std::ceil(perSecond * 1.2) + 1},
        {"duration", -1},             {"emissionRate", perSecond},
        {"particleLifespan", 1},      {"particleLifespanVariance", 0},
        {"startParticleSize", 24},    {"startParticleSizeVariance", 8},
        {"finishParticleSize", 8},    {"finishParticleSizeVariance", 0},
        {"speed", 100},               {"speedVariance", 50},
        {"angle", 90},                {"angleVariance", 60},
        {"gravityx", 0},              {"gravityy", -100},
        {"blendFuncSource", 1},       {"blendFuncDestination", 1},
        {"startColorRed", 1},         {"startColorGreen", 0.7},
        {"startColorBlue", 0.3},      {"startColorAlpha", 1},
        {"finishColorRed", 1},        {"finishColorGreen", 0.3},
        {"finishColorBlue", 0.6},     {"finishColorAlpha", 0},
    };
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
        "<key>textureFileName</key><string>bench_dot.png</string>\n";
    for (const Key& k : keys) plist += "<key>" + std::string(k.name) + "</key><real>" + std::to_string(k.value) + "</real>\n";
    return plist + "</dict></plist>\n";
}

// Motion of the sprite at the same index in main's sprite list: velocity in points per second,
// turn in degrees per frame.
struct Mover {
    Vec2 velocity;
    float turn;
};

// The floor to measure the engine against: one shader, one stream buffer, quads written
// straight into it in clip space, one draw call per texture and blend.
class RawLoop {
public:
    // One corner as the vertex buffer holds it: position in clip space, texture coordinates, then
    // colour bytes. draw() describes this layout to GL by member offsets, so a changed member type
    // needs a changed attribute call there.
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };

    // Builds the program, the shared index buffer and the canvas render target. Needs a current GL
    // context, and returns false when the program does not link or the framebuffer is incomplete.
    bool init(int canvasWidth, int canvasHeight) {
        // The vertex shader passes positions through unchanged, so quad() has to deliver clip
        // space.
        static const char* vs =
            "attribute vec2 a_position; attribute vec2 a_uv; attribute vec4 a_color;"
            "varying vec2 v_uv; varying vec4 v_color;"
            "void main() { v_uv = a_uv; v_color = a_color; gl_Position = vec4(a_position, 0.0, 1.0); }";
        static const char* fs =
            "precision mediump float; uniform sampler2D u_texture; varying vec2 v_uv; varying vec4 v_color;"
            "void main() { gl_FragColor = texture2D(u_texture, v_uv) * v_color; }";
        program_ = glCreateProgram();
        for (const auto& [kind, source] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            const GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program_, shader);
            // The shader is still attached, so this just marks it; GL frees it together with the
            // program.
            glDeleteShader(shader);
        }
        // Attribute locations take effect at link time, so they are bound before glLinkProgram.
        // The numbers 0 to 2 are the ones draw() enables.
        glBindAttribLocation(program_, 0, "a_position");
        glBindAttribLocation(program_, 1, "a_uv");
        glBindAttribLocation(program_, 2, "a_color");
        glLinkProgram(program_);
        GLint linked = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        if (!linked) return false;

        std::vector<std::uint16_t> indices;
        // Two triangles share each quad's diagonal: quad 0 uses 0, 1, 2, 0, 2, 3 and quad 1 uses
        // 4, 5, 6, 4, 6, 7. The last quad, 16383, ends at index 65535, the largest a 16-bit index
        // can hold, so kMaxQuads cannot grow with this index type.
        for (std::uint16_t q = 0; q < kMaxQuads; ++q)
            for (std::uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(q * 4 + i));
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
        // Room for a full batch is taken now, so that filling it during the frames does not show
        // up in the allocation count.
        vertices_.reserve(std::size_t(kMaxQuads) * 4);

        canvasWidth_ = canvasWidth;
        canvasHeight_ = canvasHeight;
        glGenTextures(1, &canvasTexture_);
        glBindTexture(GL_TEXTURE_2D, canvasTexture_);
        // OpenGL ES 2 samples a texture whose sides are not powers of two, such as 768, just with
        // clamped edges and a filter without mipmaps. The default settings would leave the canvas
        // texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The null pointer reserves storage without filling it; beginCanvas clears it before it is
        // drawn to.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, canvasWidth, canvasHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &canvasFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, canvasFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, canvasTexture_, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return complete;
    }

    // Needs the context still current; in main the loop is declared after the context and so is
    // destroyed before it. When init never ran, all names are 0, which the GL delete calls ignore.
    ~RawLoop() {
        if (program_) glDeleteProgram(program_);
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
        glDeleteFramebuffers(1, &canvasFramebuffer_);
        glDeleteTextures(1, &canvasTexture_);
    }

    // A quad of design-space corners (bottom-left, bottom-right, top-right, top-left) in
    // a target of width x height points, y up.
    void quad(const Vec2 (&corners)[4], const UvRect& uv, Color4B color, float width, float height) {
        // Texture coordinates follow the corner order: bottom-left, bottom-right, top-right,
        // top-left.
        const float us[4] = {uv.left, uv.right, uv.right, uv.left};
        const float vs[4] = {uv.bottom, uv.bottom, uv.top, uv.top};
        // Maps 0..width and 0..height to -1..1: x = 384 in a width of 768 gives 384 * 2 / 768 - 1
        // = 0.
        for (int i = 0; i < 4; ++i)
            vertices_.push_back({corners[i].x * 2 / width - 1, corners[i].y * 2 / height - 1, us[i], vs[i], color.r,
                                 color.g, color.b, color.a});
    }

    // Sends all quads gathered since the last draw as one call with one texture and blend, then
    // empties the batch. An empty batch makes no GL call and is not counted. A batch may hold at
    // most kMaxQuads quads, the number the index buffer covers.
    void draw(GLuint texture, GLenum src, GLenum dst) {
        if (vertices_.empty()) return;
        glUseProgram(program_);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBlendFunc(src, dst);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        // Giving the buffer new storage for every batch lets the driver keep the old one for draws
        // still in flight instead of waiting for them.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // With a buffer bound, the pointer arguments are byte offsets into it. GL_TRUE on the
        // colour scales its bytes from 0..255 to 0..1 for the shader.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, r)));
        // Four vertices become six indices, so 8 vertices draw 12. The null pointer means the
        // start of the bound index buffer.
        glDrawElements(GL_TRIANGLES, GLsizei(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls_;
        // clear() keeps the capacity, so the next batch reuses the memory.
        vertices_.clear();
    }

    // Directs drawing to the canvas until beginScreen is called. The clear colour is multiplied by
    // its alpha because the canvas is later blended with GL_ONE as its source factor, which
    // expects that form.
    void beginCanvas(Color4F clear) {
        glBindFramebuffer(GL_FRAMEBUFFER, canvasFramebuffer_);
        glViewport(0, 0, canvasWidth_, canvasHeight_);
        glClearColor(clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, clear.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void beginScreen(int width, int height, Color4F clear) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
    }

    GLuint canvasTexture() const { return canvasTexture_; }
    // Returns the count and sets it back to 0, so that each frame reports just its own calls.
    int takeDrawCalls() { return std::exchange(drawCalls_, 0); }

private:
    static constexpr int kMaxQuads = 16384;
    GLuint program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, canvasTexture_ = 0, canvasFramebuffer_ = 0;
    int canvasWidth_ = 0, canvasHeight_ = 0, drawCalls_ = 0;
    std::vector<Vertex> vertices_;
};

// The corners of a node's content box as the node would place them: anchor in the
// middle, scale, then clockwise rotation in degrees, then position.
void spriteCorners(const Sprite& s, Vec2 (&out)[4]) {
    const Size size = s.contentSize();
    const float r = degToRad(s.rotation()), c = std::cos(r), si = std::sin(r);
    const float hx = size.width * 0.5f * s.scaleX(), hy = size.height * 0.5f * s.scaleY();
    // ax and ay are the turned half-width and half-height. At 90 degrees cos is 0 and sin is 1, so
    // ax becomes (0, -hx): the right side points down, which is clockwise with y up.
    const Vec2 ax{c * hx, -si * hx}, ay{si * hy, c * hy}, p = s.position();
    out[0] = p - ax - ay;
    out[1] = p + ax - ay;
    out[2] = p + ax + ay;
    out[3] = p - ax + ay;
}

// Clamping comes first, since a value above 1 would otherwise wrap round in the cast to a byte.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Picks the nearest sample without interpolating: for 600 values and p = 0.95, 0.95 * 599 + 0.5 =
// 569.55 selects index 569 of the sorted copy. v must not be empty, or size() - 1 wraps round.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;

    WindowOptions wo;
    wo.width = kWidth;
    wo.height = kHeight;
    wo.resizable = false;
    wo.highDpi = false;
    wo.vsync = false;
    wo.headless = true;
    auto window = Window::open(wo);
    if (!window) return 1;
    auto ctx = RenderContext::create();
    if (!ctx) return 1;

    // Assets the bench makes itself: the particle dot and its description.
    const auto assets = std::filesystem::temp_directory_path() / ("gv-render-bench-" + std::to_string(::getpid()));
    // The process id in the folder's name keeps benches running at the same time from overwriting
    // each other's files.
    std::filesystem::create_directories(assets);
    // The emitters below are created by bare file name, so the root has to be set before them.
    Files::shared().setAssetRoots({assets.string()});
    const std::vector<std::uint8_t> dotPng = encodePng(softDot(16));
    Files::writeFileAtomic((assets / "bench_dot.png").string(), dotPng);
    // The particles are shared out evenly: 2000 over ten emitters gives each a rate of 200 per
    // second.
    Files::writeFileAtomic((assets / "bench_particles.plist").string(),
                           std::string_view(particleDescription(o.particles / float(kEmitters))));

    // The bench's own generator and the engine's shared one both start from the same seed, so that
    // a run can be repeated.
    std::mt19937 rng(o.seed);
    Random::shared().seed(o.seed);
    std::uniform_real_distribution<float> unit(0, 1);

    constexpr Color3B kDiscColours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    std::vector<TexturePtr> discs;
    for (const Color3B& c : kDiscColours) discs.push_back(Texture::fromImage(disc(64, 30, 2, c)));

    auto root = Node::create();
    std::vector<Sprite*> sprites;
    std::vector<Mover> movers;
    for (int i = 0; i < o.sprites; ++i) {
        Sprite* s = root->addChild(Sprite::createWithTexture(discs[static_cast<std::size_t>(i % 4)]));
        s->setPosition(unit(rng) * kWidth, unit(rng) * kHeight);
        // Speeds run from 30 to 120 points per second, in any direction.
        const float speed = 30 + 90 * unit(rng), direction = unit(rng) * 2 * kPi;
        movers.push_back({{speed * std::cos(direction), speed * std::sin(direction)}, float(i % 7 + 1)});
        sprites.push_back(s);
    }

    std::vector<ParticleSystem*> emitters;
    if (o.particles > 0) {
        for (int e = 0; e < kEmitters; ++e) {
            ParticleSystem* p = root->addChild(ParticleSystem::create("bench_particles.plist"));
            // An emitter that loaded nothing would make the frame look cheap, so the run stops
            // instead.
            if (p->isEmpty()) {
                std::fprintf(stderr, "the particle description did not load\n");
                return 1;
            }
            // Sets the emitters at the cell centres of a grid of five columns and two rows.
            // Emitter 7 is in column 2 and row 1, at x = 768 * 2.5 / 5 = 384 and y = 1024 * 1.5 /
            // 2 = 768.
            p->setPosition(kWidth * (e % 5 + 0.5f) / 5, kHeight * (e / 5 + 0.5f) / 2);
            emitters.push_back(p);
        }
    }

    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<Sprite> brush;
    // With no stamps the canvas stays null, and both variants then skip the whole canvas pass.
    if (o.stamps > 0) {
        canvas = Canvas::create(kWidth, kHeight);
        canvas->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        brush = Sprite::createWithTexture(Texture::fromImage(disc(64, 30, 2, {255, 255, 255})));
        brush->setBlendFunc(kBlendErase);
    }

    RawLoop raw;
    if (o.raw && !raw.init(kWidth, kHeight)) {
        std::fprintf(stderr, "the raw loop cannot start\n");
        return 1;
    }
    const UvRect canvasUv{0, 1, 1, 0};  // a render target keeps its bottom row first
    std::vector<ParticleState> living;

    std::vector<double> ms;
    // The timings are stored before the frame's allocations are read, so a growing vector would be
    // counted as the renderer's.
    ms.reserve(static_cast<std::size_t>(o.frames));
    long long allocations = 0;
    double drawCalls = 0, binds = 0, pixels = 0;
    const int total = kWarmupFrames + o.frames;
    for (int f = 0; f < total; ++f) {
        const long long allocBefore = bench::allocations();
        // The clock starts before the simulation, so both variants' times include moving the
        // sprites and particles.
        const auto start = std::chrono::steady_clock::now();

        for (std::size_t i = 0; i < sprites.size(); ++i) {
            Sprite* s = sprites[i];
            Mover& m = movers[i];
            Vec2 p = s->position() + m.velocity * kFrameSeconds;
            // The clamp puts the sprite back on the edge it crossed. Left outside, it could still
            // be out on the next frame and have its velocity reversed again.
            if (p.x < 0 || p.x > kWidth) m.velocity.x = -m.velocity.x, p.x = std::clamp(p.x, 0.0f, float(kWidth));
            if (p.y < 0 || p.y > kHeight) m.velocity.y = -m.velocity.y, p.y = std::clamp(p.y, 0.0f, float(kHeight));
            s->setPosition(p);
            s->setRotation(s->rotation() + m.turn);
            // The scale swings between 0.5 and 1, and the index shifts the phase so that the
            // sprites do not pulse together.
            s->setScale(0.75f + 0.25f * std::sin(0.05f * f + float(i)));
        }
        for (ParticleSystem* p : emitters) p->update(kFrameSeconds);

        if (o.raw) {
            const float w = kWidth, h = kHeight;
            if (canvas) {
                raw.beginCanvas(kCanvasColour);
                Vec2 corners[4];
                for (int k = 0; k < o.stamps; ++k) {
                    // Spreads the stamps along the diagonal from bottom-left to top-right. With
                    // 200 stamps t runs from 0.0025 to 0.9975. The engine path uses the same
                    // formula, so both erase the same places.
                    const float t = (k + 0.5f) / o.stamps;
                    brush->setPosition(t * kWidth, t * kHeight);
                    spriteCorners(*brush, corners);
                    raw.quad(corners, brush->texture()->uv(), {255, 255, 255, 255}, w, h);
                }
                // GL_ZERO drops the brush's own colour, and the other factor scales what the
                // canvas holds: alpha 1 erases it fully, alpha 0.5 leaves half.
                raw.draw(brush->texture()->glName(), GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
            }
            // Has to follow the canvas pass, because it switches drawing back to the window's
            // framebuffer.
            raw.beginScreen(kWidth, kHeight, kBackground);
            if (canvas) {
                const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
                raw.quad(corners, canvasUv, {255, 255, 255, 255}, w, h);
                // Drawn before the sprites, so the canvas lies beneath them.
                raw.draw(raw.canvasTexture(), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
            Vec2 corners[4];
            for (const Sprite* s : sprites) {
                spriteCorners(*s, corners);
                raw.quad(corners, s->texture()->uv(), {255, 255, 255, 255}, w, h);
            }
            if (!sprites.empty()) raw.draw(sprites.front()->texture()->glName(), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            for (ParticleSystem* p : emitters) {
                living = p->particles();
                const UvRect& uv = p->texture()->uv();
                for (const ParticleState& q : living) {
                    const float r = degToRad(q.rotation), half = q.size * 0.5f;
                    const Vec2 ax = Vec2{std::cos(r), -std::sin(r)} * half, ay = Vec2{std::sin(r), std::cos(r)} * half;
                    // The particle's position is taken relative to its emitter, so the emitter's
                    // own position is added.
                    const Vec2 c = p->position() + q.position;
                    const Vec2 quad[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
                    const float a = q.color.a;
                    // The blend below has GL_ONE as its source factor and does not apply alpha, so
                    // the colour is multiplied by it here: red 1 at alpha 0.5 is written as 128.
                    raw.quad(quad, uv, {toByte(q.color.r * a), toByte(q.color.g * a), toByte(q.color.b * a), toByte(a)}, w, h);
                }
            }
            if (!emitters.empty()) raw.draw(emitters.front()->texture()->glName(), GL_ONE, GL_ONE);
            // Waits until GL has finished the frame; without it the clock would stop once the
            // commands were queued. The engine path ends the same way.
            glFinish();
            // The raw loop calls GL directly, so it puts its own draw count where the totals below
            // read it.
            renderCounters().resetFrame();
            renderCounters().drawCalls = raw.takeDrawCalls();
        } else {
        ctx->beginFrame(kWidth, kHeight, {float(kWidth), float(kHeight)});
        ctx->clear(kBackground);
        if (canvas) {
            // The stamps go between beginWithClear and end, and the canvas is closed before it is
            // itself drawn. It is no child of root, so it is visited separately, and first, to lie
            // beneath the sprites.
            canvas->beginWithClear(kCanvasColour);
            for (int k = 0; k < o.stamps; ++k) {
                const float t = (k + 0.5f) / o.stamps;
                brush->setPosition(t * kWidth, t * kHeight);
                canvas->stamp(*brush);
            }
            canvas->end();
            canvas->visit(*ctx, Affine::identity(), 255, kWhite);
        }
        root->visit(*ctx, Affine::identity(), 255, kWhite);
        ctx->endFrame();
        glFinish();
        }

        const auto end = std::chrono::steady_clock::now();
        // The first 60 frames are drawn but not recorded, so that first-use costs stay out of the
        // results.
        if (f < kWarmupFrames) continue;
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        allocations += bench::allocations() - allocBefore;
        drawCalls += renderCounters().drawCalls;
        binds += renderCounters().textureBinds;
        pixels += static_cast<double>(renderCounters().quadPixels);
    }

    // The pixels are read after the last frame and outside its timing, so saving does not change
    // the figures.
    if (o.save) {
        const RgbaImage shot = window->readPixels();
        Image image(shot.width, shot.height);
        image.pixels = shot.pixels;
        savePng(image, o.save);
    }
    const double frames = o.frames;
    std::printf("variant %s\n", o.raw ? "raw" : "engine");
    std::printf("ms_per_frame_median %.3f\n", percentile(ms, 0.5));
    std::printf("ms_per_frame_p95 %.3f\n", percentile(ms, 0.95));
    std::printf("draw_calls_per_frame %.2f\n", drawCalls / frames);
    std::printf("texture_binds_per_frame %.2f\n", binds / frames);
    std::printf("allocs_per_frame %.2f\n", allocations / frames);
    // Read once at the end, not averaged over the frames like the lines around it.
    std::printf("texture_bytes %lld\n", static_cast<long long>(renderCounters().textureBytes));
    std::printf("pixels_per_frame %.0f\n", pixels / frames);

    // The nodes are released while the context and window still exist; those two go when main
    // returns.
    canvas.reset();
    brush.reset();
    root.reset();
    std::filesystem::remove_all(assets);
    return 0;
}
