/*
 * Collects textured quads on the CPU and sends them to OpenGL ES 2 in batches, under stacks of
 * render targets, scissors and stencil clips. A quad is transformed to clip space with the current
 * target's projection and joins the pending batch, which goes out when texture, program or blend
 * changes or it is full. Pending quads are drawn under the GL state in force when they are sent,
 * so the calls that change target, scissor or clip flush first. Scissors and clips carry the depth
 * of their target, which keeps an outer target's entries from acting inside a nested one.
 */
#include "gfx/render_context.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/log.h"
#include "gfx/counters.h"
#include "gfx/gl_state.h"
#include "gfx/render_target.h"

namespace engine {
namespace {

// Four of these make a quad. bindAttributes describes this layout to GL by offset and stride, so a
// changed field needs a change there too.
struct Vertex {
    float x, y;  // clip space: the projection is applied on the CPU with the quad's transform
    float u, v;
    std::uint8_t r, g, b, a;
};
static_assert(sizeof(Vertex) == 20);

// Indices are 16-bit: at most 65536 vertices in one draw call.
constexpr int kMaxQuadsPerBatch = 16384;

constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

// Texel and vertex colour are both premultiplied, so one multiplication tints and fades at once.
constexpr const char* kTexturedShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// For stencil masks with an alpha threshold: pixels at or below it leave no mark.
constexpr const char* kAlphaTestShader = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_threshold;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    vec4 color = texture2D(u_texture, v_uv) * v_color;
    if (color.a <= u_threshold) discard;
    gl_FragColor = color;
}
)";

// Fixed locations shared by both programs, so switching program leaves the attribute pointers
// valid.
enum Attribute : GLuint { kPosition = 0, kUv = 1, kColor = 2 };

// Gives 0 on failure, after logging as much of the driver's message as fits in the buffer.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    if (!shader) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log::error("shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// An id of 0 means the program did not link. The threshold stays -1 for a shader without that
// uniform.
struct Program {
    GLuint id = 0;
    GLint threshold = -1;
};

Program link(const char* fragmentSource) {
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    Program program;
    if (vs && fs) {
        program.id = glCreateProgram();
        glAttachShader(program.id, vs);
        glAttachShader(program.id, fs);
        // Locations take effect at link time, so they are bound before glLinkProgram.
        glBindAttribLocation(program.id, kPosition, "a_position");
        glBindAttribLocation(program.id, kUv, "a_uv");
        glBindAttribLocation(program.id, kColor, "a_color");
        glLinkProgram(program.id);
        GLint ok = 0;
        glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            log::error("shader program does not link");
            glDeleteProgram(program.id);
            program.id = 0;
        } else {
            // glUniform1i writes to the program in use, so this one is made current first. The
            // sampler reads unit 0, the unit resetState makes active.
            glUseProgram(program.id);
            glUniform1i(glGetUniformLocation(program.id, "u_texture"), 0);
            program.threshold = glGetUniformLocation(program.id, "u_threshold");
        }
    }
    // A shader attached to a living program is only marked here and goes with the program; one
    // whose partner failed to compile goes at once.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

// Pixels from the bottom-left corner; x1 and y1 are exclusive, so the width is x1 - x0.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Boxes that do not meet give an empty box, not a negative one: 0..10 and 20..30 give x0 = 20 and
// x1 = 10, which is raised to 20. glScissor rejects negative sizes.
PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    PixelBox r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    r.x1 = std::max(r.x1, r.x0);
    r.y1 = std::max(r.y1, r.y0);
    return r;
}

// A quad of all-zero premultiplied colour adds nothing under these destination factors.
bool drawsNothing(Color4B c, BlendFunc blend) {
    // With source alpha 0, OneMinusSrcAlpha is 1 - 0 = 1, the same as One: the destination stays
    // as it is.
    return c == Color4B{0, 0, 0, 0} &&
           (blend.dst == BlendFactor::One || blend.dst == BlendFactor::OneMinusSrcAlpha);
}

RenderContext* currentContext = nullptr;

}  // namespace

struct RenderContext::Impl {
    Program textured;
    Program alphaTest;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    // Four per quad, in clip space, waiting for flush.
    std::vector<Vertex> vertices;

    // The pending batch.
    GLuint batchTexture = 0;
    // Points at textured or alphaTest of this same Impl.
    const Program* batchProgram = nullptr;
    BlendFunc batchBlend;

    // GL state as last set here.
    const Program* usedProgram = nullptr;
    // Means something only while blendKnown is set.
    BlendFunc appliedBlend;
    bool blendKnown = false;

    struct TargetState {
        RenderTarget* target;  // null: the screen
        GLuint framebuffer;
        int width, height;
        Affine worldToPixels;
        Affine projection;  // world to clip space
        // A whole-target clear not sent yet (premultiplied), see RenderContext::clear.
        bool clearPending = false;
        Color4F clearColor{};
    };
    // The box is already cut by the target's bounds and by the scissor around it, so the top entry
    // alone is enough for GL.
    struct ScissorEntry {
        int targetDepth;
        PixelBox box;
    };
    // One open clip. Its bit is the stencil bit its mask writes; masking holds from beginClipMask
    // until beginClippedContent.
    struct ClipEntry {
        int targetDepth;
        std::uint8_t bit;  // 0: nested too deep, ignored
        bool inverted;
        bool masking;
    };
    // The first entry is the base, the last one the current target. endFrame leaves the base in
    // place; beginFrame replaces it.
    std::vector<TargetState> targets;
    // Set when a target was pushed between frames: the base entry exists only for it.
    bool implicitBase = false;
    // Zero until the first beginFrame, at least 1 afterwards.
    int frameWidth = 0, frameHeight = 0;
    std::array<std::unique_ptr<RenderTarget>, kOffscreenTargets> offscreen;
    std::vector<ScissorEntry> scissors;
    std::vector<ClipEntry> clips;
    const Program* clipProgram = nullptr;  // while a mask is drawn

    // The base has depth 0. Without a target this is -1, which matches no scissor or clip entry,
    // since those are pushed only under a target.
    int depth() const { return static_cast<int>(targets.size()) - 1; }
    const TargetState& target() const { return targets.back(); }

    void setTarget(int width, int height, const Affine& worldToPixels) {
        TargetState& t = targets.back();
        t.width = width;
        t.height = height;
        t.worldToPixels = worldToPixels;
        // Pixels 0..width become -1..1: in a target 800 wide, x = 400 gives 400 * 2 / 800 - 1 = 0.
        // Both sizes must be above zero.
        const float sx = 2.0f / static_cast<float>(width), sy = 2.0f / static_cast<float>(height);
        t.projection = Affine{sx, 0, 0, sy, -1, -1} * worldToPixels;
    }

    // Sends the current target's deferred clear. Nothing about the target's scissor or
    // clips has changed since it was asked for: those send it first.
    void sendClear() {
        TargetState& t = targets.back();
        if (!t.clearPending) return;
        t.clearPending = false;
        glClearColor(t.clearColor.r, t.clearColor.g, t.clearColor.b, t.clearColor.a);
        // glClear obeys the colour mask, which a clip mask may have closed; applyStencil then sets
        // it again for the current clips.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT);
        applyStencil();
    }

    // Every target's deferred clear, the current target kept.
    void sendAllClears() {
        const std::size_t current = targets.size();
        // The targets below the top one, whose clears waited while a nested target was pushed. The
        // top one follows through sendClear, once its framebuffer is bound again.
        for (std::size_t i = 0; i + 1 < current; ++i) {
            if (!targets[i].clearPending) continue;
            TargetState& t = targets[i];
            t.clearPending = false;
            glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
            // A clear still pending means its target has no scissor open, so the one in force
            // belongs to another target and must not cut it.
            glDisable(GL_SCISSOR_TEST);
            glDisable(GL_STENCIL_TEST);
            glClearColor(t.clearColor.r, t.clearColor.g, t.clearColor.b, t.clearColor.a);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        if (current > 1) applyTarget();
        sendClear();
    }

    // Viewport, scissor and stencil test are global GL state, not kept per framebuffer, so a
    // change of target sets all of them again.
    void applyTarget() {
        const TargetState& t = target();
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glViewport(0, 0, t.width, t.height);
        applyScissor();
        applyStencil();
    }

    // The innermost scissor opened under the current target, or null when drawing there is
    // unlimited.
    const ScissorEntry* activeScissor() const {
        if (scissors.empty() || scissors.back().targetDepth != depth()) return nullptr;
        return &scissors.back();
    }

    void applyScissor() {
        if (const ScissorEntry* s = activeScissor()) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(s->box.x0, s->box.y0, s->box.x1 - s->box.x0, s->box.y1 - s->box.y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    }

    // The stencil test the innermost clip of the current target asks for.
    void applyStencil() {
        // Builds one comparison for all enclosing clips. With a normal outer clip on bit 1 and an
        // inverted inner one on bit 2, mask is 3 and ref is 1: a pixel shows where the first bit
        // is set and the second is not.
        GLuint ref = 0, mask = 0;
        const ClipEntry* innermost = nullptr;
        for (auto it = clips.rbegin(); it != clips.rend() && it->targetDepth == depth(); ++it) {
            if (!it->bit) continue;
            if (!innermost) innermost = &*it;
            if (it->masking) continue;  // an outer clip still drawing its mask has no test yet
            mask |= it->bit;
            if (!it->inverted) ref |= it->bit;
        }
        if (!innermost) {
            glDisable(GL_STENCIL_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            return;
        }
        glEnable(GL_STENCIL_TEST);
        if (innermost->masking) {
            // The mask's quads are invisible and write their own bit wherever they cover, whatever
            // the outer clips say; the content's test combines the bits later.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glStencilMask(innermost->bit);
            glStencilFunc(GL_ALWAYS, innermost->bit, innermost->bit);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        } else {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // Content is tested against the marks but must not alter them.
            glStencilMask(0);
            glStencilFunc(GL_EQUAL, ref, mask);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        }
    }

    // Counts ignored clips too, so that anything nested inside one is also seen as too deep.
    int clipsInTarget() const {
        int n = 0;
        for (auto it = clips.rbegin(); it != clips.rend() && it->targetDepth == depth(); ++it) ++n;
        return n;
    }

    void useProgram(const Program* program) {
        // resetState sets usedProgram to null, which makes the next call here reach GL.
        if (usedProgram == program) return;
        glUseProgram(program->id);
        usedProgram = program;
    }

    void applyBlend(BlendFunc blend) {
        if (blendKnown && appliedBlend == blend) return;
        glBlendFunc(glBlendFactor(blend.src), glBlendFactor(blend.dst));
        appliedBlend = blend;
        blendKnown = true;
    }

    void flush() {
        if (vertices.empty()) return;
        // The clear was asked for before these quads, so it must reach the target before them.
        sendClear();
        useProgram(batchProgram);
        gl::bindTexture(batchTexture);
        applyBlend(batchBlend);
        // The attribute pointers refer to this buffer by name, so new contents need no new
        // pointers.
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        // Orphaning the buffer each batch lets the driver keep drawing from the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STREAM_DRAW);
        // Four vertices take six indices: 3 quads are 12 vertices and 18 indices. The null pointer
        // is offset 0 in the bound index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
        ++renderCounters().drawCalls;
        vertices.clear();
    }

    // Counts the quad's area in target pixels: clip space spans 2 units each way.
    void countPixels(const Vertex* v) const {
        // The area of the parallelogram spanned by the edges at v[0], negative for mirrored quads.
        // A quad filling an 800x600 target has edges of 2, so 4 * 0.25 * 800 * 600 = 480000. Parts
        // outside the target or the scissor count as well.
        const float cross = (v[1].x - v[0].x) * (v[3].y - v[0].y) - (v[3].x - v[0].x) * (v[1].y - v[0].y);
        renderCounters().quadPixels += static_cast<std::int64_t>(std::fabs(cross) * 0.25f * target().width * target().height);
    }

    // Gives room for one quad in a batch of the right state, flushing the old batch first if it
    // differs or is full. The caller must fill all four vertices before the next reserve or flush.
    Vertex* reserveQuad(GLuint texture, BlendFunc blend) {
        const Program* program = clipProgram ? clipProgram : &textured;
        if (!vertices.empty() && (texture != batchTexture || program != batchProgram || !(blend == batchBlend) ||
                                  vertices.size() >= static_cast<std::size_t>(kMaxQuadsPerBatch) * 4)) {
            flush();
        }
        batchTexture = texture;
        batchProgram = program;
        batchBlend = blend;
        vertices.resize(vertices.size() + 4);
        return &vertices[vertices.size() - 4];
    }

    void resetState() {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
        // GL may have been changed elsewhere, so the remembered program and blend are dropped and
        // the next batch sets both.
        usedProgram = nullptr;
        blendKnown = false;
        bindAttributes();
    }

    // Records the base target without setting viewport, scissor or stencil; the caller's
    // applyTarget does that for the target it draws to.
    void pushBase(int width, int height, const Affine& worldToPixels) {
        GLint framebuffer = 0;
        // The framebuffer bound now counts as the screen: a host may draw its screen through one
        // that is not 0. The call must come before another one is bound.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        targets.push_back({nullptr, static_cast<GLuint>(framebuffer), 0, 0, {}, {}, false, {}});
        setTarget(width, height, worldToPixels);
        resetState();
    }

    void bindAttributes() {
        // glVertexAttribPointer remembers the array buffer bound at the time, so the binding comes
        // first.
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glEnableVertexAttribArray(kPosition);
        glEnableVertexAttribArray(kUv);
        glEnableVertexAttribArray(kColor);
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        // GL_TRUE scales the bytes, so 255 arrives in the shader as 1.0.
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, r)));
    }
};

std::unique_ptr<RenderContext> RenderContext::create() {
    if (!gl::hasContext()) {
        log::error("no GL context: nothing can be drawn");
        return nullptr;
    }
    // Render targets note the generation they were made in, and their destructors leave GL alone
    // once it has changed.
    gl::newContextGeneration();
    // GL keeps an error until it is read, so earlier ones are looked at here, apart from those of
    // the set-up.
    gl::checkErrors("before renderer set-up");
    auto impl = std::make_unique<Impl>();
    impl->textured = link(kTexturedShader);
    impl->alphaTest = link(kAlphaTestShader);
    if (!impl->textured.id || !impl->alphaTest.id) return nullptr;

    std::vector<std::uint16_t> indices(static_cast<std::size_t>(kMaxQuadsPerBatch) * 6);
    for (int q = 0; q < kMaxQuadsPerBatch; ++q) {
        // Two triangles per quad: quad 1 gets 4, 5, 6 and 4, 6, 7. The last quad starts at 16383 *
        // 4 = 65532 and ends at 65535, the largest 16-bit index.
        const auto v = static_cast<std::uint16_t>(q * 4);
        const std::array<std::uint16_t, 6> quad{v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 2),
                                                v, static_cast<std::uint16_t>(v + 2), static_cast<std::uint16_t>(v + 3)};
        std::copy(quad.begin(), quad.end(), indices.begin() + q * 6);
    }
    glGenBuffers(1, &impl->vertexBuffer);
    glGenBuffers(1, &impl->indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impl->indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    // Room for a full batch, so adding quads does not reallocate.
    impl->vertices.reserve(static_cast<std::size_t>(kMaxQuadsPerBatch) * 4);
    impl->targets.reserve(16);
    impl->scissors.reserve(32);
    impl->clips.reserve(32);
    if (!gl::checkErrors("renderer set-up")) return nullptr;
    return std::unique_ptr<RenderContext>(new RenderContext(std::move(impl)));
}

RenderContext::RenderContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { currentContext = this; }

RenderContext* RenderContext::current() { return currentContext; }

RenderContext::~RenderContext() {
    // Destroying an older context leaves a newer one current.
    if (currentContext == this) currentContext = nullptr;
    // Each target's destructor tests for a context itself, so this can stand before the test
    // below.
    impl_->offscreen = {};
    if (!gl::hasContext()) return;
    glDeleteProgram(impl_->textured.id);
    glDeleteProgram(impl_->alphaTest.id);
    glDeleteBuffers(1, &impl_->vertexBuffer);
    glDeleteBuffers(1, &impl_->indexBuffer);
}

void RenderContext::beginFrame(int drawableWidth, int drawableHeight, Size designSize) {
    Impl& m = *impl_;
    renderCounters().resetFrame();
    design_ = designSize;
    // Quads, targets, scissors and clips left over from before are dropped, not drawn.
    m.vertices.clear();
    m.targets.clear();
    m.scissors.clear();
    m.clips.clear();
    m.clipProgram = nullptr;
    m.implicitBase = false;
    // A drawable of size zero is raised to 1, because setTarget divides by both sizes.
    const int w = std::max(1, drawableWidth), h = std::max(1, drawableHeight);
    m.frameWidth = w;
    m.frameHeight = h;
    // A 768x1024 design on a 1536x2048 drawable gets a scale of 2 on both axes. An empty design
    // size falls back to a scale of 1.
    const float sx = designSize.width > 0 ? static_cast<float>(w) / designSize.width : 1;
    const float sy = designSize.height > 0 ? static_cast<float>(h) / designSize.height : 1;
    // Every frame starts from known state: only this module speaks GL, but a host or
    // a test may have touched it between frames.
    m.pushBase(w, h, Affine{sx, 0, 0, sy, 0, 0});
    m.applyTarget();
}

void RenderContext::endFrame() {
    flush();
    // A target that was cleared but never drawn to has no batch to send its clear.
    if (!impl_->targets.empty()) impl_->sendAllClears();
    gl::checkErrors("frame");
}

void RenderContext::clear(Color4F c) {
    Impl& m = *impl_;
    // Quads drawn before the clear must go out now; left pending, they would be sent after it and
    // show on top.
    flush();
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    // A whole-target clear waits for the target's first drawing, so that a frame which
    // clears the screen and then paints a canvas sends the screen one pass, not a clear
    // and then its drawing (a software rasteriser would clear and then load every tile).
    if (!m.targets.empty() && !m.activeScissor() && m.clipsInTarget() == 0) {
        Impl::TargetState& t = m.targets.back();
        // A second clear before any drawing just replaces the colour, and GL sees one clear.
        t.clearPending = true;
        t.clearColor = {c.r * a, c.g * a, c.b * a, a};
        return;
    }
    // Inside a scissor or clip the clear goes out at once. glClear obeys the scissor but not the
    // stencil test.
    glClearColor(c.r * a, c.g * a, c.b * a, a);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    impl_->applyStencil();  // restores the colour mask a clip mask may need
}

void RenderContext::drawQuad(const Texture& texture, const Affine& world, const Rect& r, const UvRect& uv,
                             Color4B color, BlendFunc blend) {
    const GLuint name = texture.glName();
    // Skipped quads leave before reserveQuad, so they do not break up a batch.
    if (!name || drawsNothing(color, blend) || impl_->targets.empty()) return;
    const Affine m = impl_->target().projection * world;
    Vertex* v = impl_->reserveQuad(name, blend);
    const float x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    // Bottom-left, bottom-right, top-right, top-left; the image's top row is at y1.
    v[0] = {m.a * x0 + m.c * y0 + m.tx, m.b * x0 + m.d * y0 + m.ty, uv.left, uv.bottom, color.r, color.g, color.b, color.a};
    v[1] = {m.a * x1 + m.c * y0 + m.tx, m.b * x1 + m.d * y0 + m.ty, uv.right, uv.bottom, color.r, color.g, color.b, color.a};
    v[2] = {m.a * x1 + m.c * y1 + m.tx, m.b * x1 + m.d * y1 + m.ty, uv.right, uv.top, color.r, color.g, color.b, color.a};
    v[3] = {m.a * x0 + m.c * y1 + m.tx, m.b * x0 + m.d * y1 + m.ty, uv.left, uv.top, color.r, color.g, color.b, color.a};
    impl_->countPixels(v);
}

void RenderContext::drawQuad(const Texture& texture, const Vec2 corners[4], const UvRect& uv, Color4B color,
                             BlendFunc blend) {
    const GLuint name = texture.glName();
    if (!name || drawsNothing(color, blend) || impl_->targets.empty()) return;
    // The corners are already in world space, so the projection alone is applied.
    const Affine& m = impl_->target().projection;
    Vertex* v = impl_->reserveQuad(name, blend);
    const float us[4] = {uv.left, uv.right, uv.right, uv.left};
    const float vs[4] = {uv.bottom, uv.bottom, uv.top, uv.top};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(corners[i]);
        v[i] = {p.x, p.y, us[i], vs[i], color.r, color.g, color.b, color.a};
    }
    impl_->countPixels(v);
}

void RenderContext::drawRect(const Affine& world, const Rect& localRect, Color4B color, BlendFunc blend) {
    const Texture& white = Texture::white();
    // The middle of the white image: filtering there never reaches a neighbour.
    const UvRect& w = white.uv();
    // All four corners get this same point, so the whole rectangle samples a single spot.
    const float u = (w.left + w.right) / 2, v = (w.top + w.bottom) / 2;
    drawQuad(white, world, localRect, {u, v, u, v}, color, blend);
}

void RenderContext::flush() {
    // Impl::flush reads the top target. Without one nothing can be pending, as drawQuad refuses
    // quads then.
    if (!impl_->targets.empty()) impl_->flush();
}

void RenderContext::pushScissor(const Rect& worldRect) {
    Impl& m = *impl_;
    if (m.targets.empty()) return;
    // What is pending, a deferred clear included, belongs to the wider area and must go out before
    // the box narrows.
    flush();
    m.sendClear();
    const Rect r = m.target().worldToPixels.applyToRect(worldRect);
    // Edges are rounded, not widths: rectangles that share an edge at 10.4 both put it at 10,
    // leaving neither gap nor overlap.
    PixelBox box{static_cast<int>(std::lround(r.minX())), static_cast<int>(std::lround(r.minY())),
                 static_cast<int>(std::lround(r.maxX())), static_cast<int>(std::lround(r.maxY()))};
    box = intersect(box, {0, 0, m.target().width, m.target().height});
    if (const auto* outer = m.activeScissor()) box = intersect(box, outer->box);
    m.scissors.push_back({m.depth(), box});
    m.applyScissor();
}

void RenderContext::popScissor() {
    Impl& m = *impl_;
    // A pop without a push under the current target does nothing, so an outer target's scissor
    // stays.
    if (!m.activeScissor()) return;
    flush();
    m.scissors.pop_back();
    m.applyScissor();
}

void RenderContext::pushTarget(RenderTarget& target, const Affine& worldToTarget) {
    Impl& m = *impl_;
    if (m.targets.empty()) {
        // Between frames a base is made to remember the framebuffer bound now, which popTarget
        // binds again.
        m.pushBase(std::max(1, m.frameWidth), std::max(1, m.frameHeight), {});
        m.implicitBase = true;
    }
    // Sends the outer target's quads to it. If it has only a deferred clear, that stays in its
    // entry until drawing there resumes or sendAllClears runs.
    flush();
    // The target is not owned and must live until its popTarget. The zero sizes are filled in by
    // setTarget.
    m.targets.push_back({&target, target.framebuffer(), 0, 0, {}, {}, false, {}});
    m.setTarget(target.width(), target.height(), worldToTarget);
    m.applyTarget();
}

void RenderContext::popTarget() {
    Impl& m = *impl_;
    // The base is not the caller's to pop.
    if (m.targets.size() < 2) return;
    flush();
    m.sendClear();  // the target is done: what it holds must be there
    // Whatever the caller left open inside the target ends with it.
    while (!m.scissors.empty() && m.scissors.back().targetDepth == m.depth()) m.scissors.pop_back();
    while (!m.clips.empty() && m.clips.back().targetDepth == m.depth()) m.clips.pop_back();
    m.clipProgram = nullptr;
    m.targets.pop_back();
    if (m.implicitBase && m.targets.size() == 1) {
        glBindFramebuffer(GL_FRAMEBUFFER, m.target().framebuffer);
        if (m.target().clearPending) {
            m.applyTarget();
            m.sendClear();
        }
        // With the stack empty, quads drawn between frames without a target are ignored again.
        m.targets.clear();
        m.implicitBase = false;
        return;
    }
    m.applyTarget();
}

bool RenderContext::copyPixels(const RenderTarget& from, RenderTarget& to) {
    if (&from == &to) return true;
    if (from.width() != to.width() || from.height() != to.height() || from.format() != to.format()) return false;
    // Either image may still have quads or clears waiting, on any level of the stack, so all are
    // sent before the copy.
    flush();
    if (!impl_->targets.empty()) impl_->sendAllClears();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // The copy reads from the bound framebuffer and writes to the bound texture, so `to` needs no
    // framebuffer here.
    glBindFramebuffer(GL_FRAMEBUFFER, from.framebuffer());
    gl::bindTexture(to.texture()->glName());
    // Reads ignore the scissor and the stencil, so what is open around us does not matter.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, from.width(), from.height());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return gl::checkErrors("render target copy");
}

RenderTarget* RenderContext::offscreen(int index) {
    Impl& m = *impl_;
    if (index < 0 || index >= kOffscreenTargets || m.frameWidth <= 0) return nullptr;
    auto& target = m.offscreen[static_cast<std::size_t>(index)];
    // After a change of frame size the old target is destroyed, so a pointer from an earlier call
    // must not be kept across beginFrame.
    if (!target || target->width() != m.frameWidth || target->height() != m.frameHeight) {
        // Frees the old target before the new one is allocated, so the two do not take memory
        // together.
        target.reset();
        target = RenderTarget::create(m.frameWidth, m.frameHeight);
    }
    return target.get();
}

int RenderContext::frameWidth() const { return impl_->frameWidth; }
int RenderContext::frameHeight() const { return impl_->frameHeight; }

RenderTarget* RenderContext::currentTarget() const {
    return impl_->targets.empty() ? nullptr : impl_->target().target;
}

const Affine& RenderContext::worldToPixels() const {
    static const Affine identity;
    // Refers into the target stack: copy it before pushing or popping a target.
    return impl_->targets.empty() ? identity : impl_->target().worldToPixels;
}

void RenderContext::beginClipMask(float alphaThreshold) {
    Impl& m = *impl_;
    if (m.targets.empty()) return;
    flush();
    m.sendClear();
    // The level picks the bit: the third clip has level 2 and bit 4, while level 8 gets 0.
    // Counting restarts in each target, which has its own stencil buffer.
    const int level = m.clipsInTarget();
    const auto bit = static_cast<std::uint8_t>(level < kMaxClipDepth ? 1u << level : 0u);
    // Pushed even when ignored, so that its endClip finds an entry to remove.
    m.clips.push_back({m.depth(), bit, false, true});
    if (!bit) {
        log::warn("clipping nested deeper than %d: drawn unclipped", kMaxClipDepth);
        return;
    }
    // Forget what an earlier clip at this level left in its bit.
    glEnable(GL_STENCIL_TEST);
    // glClear obeys this mask, so the bits of the outer clips survive.
    glStencilMask(bit);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // At threshold 0.5 a pixel of alpha 0.5 is discarded and leaves no mark, while 0.6 marks. From
    // 1 up the test is off and whole quads mark.
    if (alphaThreshold < 1) {
        m.clipProgram = &m.alphaTest;
        // glUniform1f writes to the program in use, so it must be selected first; useProgram keeps
        // usedProgram in step.
        m.useProgram(&m.alphaTest);
        glUniform1f(m.alphaTest.threshold, std::max(0.0f, alphaThreshold));
    } else {
        m.clipProgram = &m.textured;
    }
    m.applyStencil();
}

void RenderContext::beginClippedContent(bool inverted) {
    Impl& m = *impl_;
    if (m.clips.empty() || m.clips.back().targetDepth != m.depth()) return;
    // The pending quads are the mask: they must be sent while the stencil is still being written.
    flush();
    m.clips.back().masking = false;
    m.clips.back().inverted = inverted;
    m.clipProgram = nullptr;
    m.applyStencil();
}

void RenderContext::endClip() {
    Impl& m = *impl_;
    if (m.clips.empty() || m.clips.back().targetDepth != m.depth()) return;
    flush();
    // The marks stay in the stencil buffer; the next clip at this level clears its bit before use.
    m.clips.pop_back();
    m.clipProgram = nullptr;
    m.applyStencil();
}

Image RenderContext::readPixels() {
    Impl& m = *impl_;
    if (m.targets.empty()) return {};
    flush();
    m.sendClear();
    Image image(m.target().width, m.target().height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL returns the bottom row first and the target holds premultiplied colour; both are
    // converted for the caller.
    flipRows(image);
    unpremultiplyAlpha(image.pixels);
    return image;
}

}  // namespace engine
