// gl.h: the OpenGL entry points (through libepoxy) and small RAII helpers for programs,
// buffers and textures.
#pragma once

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace render {

/// A failure of the window, the context or a resource, with a message for the player.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A linked shader program; throws RenderError with the compiler's log on failure.
class Program {
public:
    Program() = default;
    Program(std::string_view vertex, std::string_view fragment, std::string_view name);
    ~Program();
    Program(Program&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    Program& operator=(Program&& o) noexcept;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

/// Owns one GL object name, deleted with `Deleter`.
template <void (*Deleter)(GLuint)>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint id) : id_(id) {}
    ~GlName() {
        if (id_) Deleter(id_);
    }
    GlName(GlName&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    GlName& operator=(GlName&& o) noexcept {
        if (this != &o) {
            if (id_) Deleter(id_);
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    GLuint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    GLuint id_ = 0;
};

void DeleteBuffer(GLuint id);
void DeleteVertexArray(GLuint id);
void DeleteTexture(GLuint id);
void DeleteFramebuffer(GLuint id);

using Buffer = GlName<DeleteBuffer>;
using VertexArray = GlName<DeleteVertexArray>;
using Texture = GlName<DeleteTexture>;
using Framebuffer = GlName<DeleteFramebuffer>;

Buffer MakeBuffer();
VertexArray MakeVertexArray();
Texture MakeTexture();
Framebuffer MakeFramebuffer();

/// Draws `program` (a full-screen fragment shader, used and given its other uniforms by the
/// caller) once into each of the first `layers` layers of the 2D-array `texture`, `size` x `size`
/// texels, telling it the layer through the int uniform `layerUniform`. Leaves the default
/// framebuffer bound, with depth test and blending off.
void BakeLayers(const Program& program, GLuint texture, int size, int layers,
                const char* layerUniform);

}  // namespace render
