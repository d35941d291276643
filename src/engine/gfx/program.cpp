/*
 * Compiles a shader pass into a GL program, finds out its inputs from the driver, and supplies
 * them before a draw or dispatch. The constructor links the stages and then lists the active
 * uniforms and storage blocks, each with a role chosen by its type or the ending of its name. Use
 * walks through that list, looks each name up in the value layers and sends what the role calls
 * for. Units and binding points are settled once, at construction, so that Use only has to fill
 * them. Compile and link errors are thrown as a Failure that names the source file.
 */
#include "engine/gfx/program.h"

#include "engine/base/failure.h"
#include "engine/base/text.h"
#include "engine/gfx/compute.h"
#include "engine/gfx/pixel_texture.h"

#include <GLES3/gl31.h>

#include <algorithm>
#include <cstdio>

namespace qel {
namespace {

template <class Query>
std::string ReadText(Query query) {
    // Text beyond 2047 characters is cut off. The zeroed buffer gives an empty string if the query
    // writes nothing.
    char text[2048] = {};
    query(GLsizei{sizeof(text)}, text);
    return text;
}

/// The driver's first error, which starts "source:line(column):" or "ERROR: source:line:", with our file
/// names.
std::string DescribeError(const ShaderSource& source, const std::string& log) {
    for (const std::string_view entry : Text::Split(log, "\n")) {
        if (!Text::Contains(Text::ToLower(entry), "error")) continue;
        // Without the seven characters of "ERROR: ", both forms begin with the file number.
        const std::string line(entry.substr(entry.starts_with("ERROR: ") ? 7 : 0));
        unsigned file = 0, number = 0;
        int end = 0;
        // %n does not count towards the result, so 2 means that both numbers were read. Any other
        // line, or an unknown file number, is reported whole under the first file's name.
        if (std::sscanf(line.c_str(), "%u:%u%n", &file, &number, &end) != 2 || file >= source.Files.size())
            return fmt::format("{}: {}", source.Files.front(), line);
        // In "0:12(5): error: x" `end` is 4, the next colon is at 7, and "error: x" remains.
        // Without a further colon the message is empty, as the limit keeps substr within the line.
        const size_t colon = std::min(line.find(':', end), line.size() - 1);
        return fmt::format("{}:{}: {}", source.Files[file], number, Text::Trim(line.substr(colon + 1)));
    }
    return fmt::format("{}: {}", source.Files.front(), Text::Trim(log));
}

void AttachStage(GLuint program, GLenum stage, const std::string& code, const ShaderSource& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = code.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);  // It goes with the program.
    // The shader can still be queried after its deletion, because the program it is attached to
    // keeps it alive.
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return;
    const auto log =
        ReadText([&](GLsizei size, char* buffer) { glGetShaderInfoLog(shader, size, nullptr, buffer); });
    throw Failure("{}", DescribeError(source, log));
}

// Changes `name` only when it returns true.
bool CutSuffix(std::string& name, std::string_view suffix) {
    if (!name.ends_with(suffix)) return false;
    name.resize(name.size() - suffix.size());
    return true;
}

int ComponentsOf(GLenum type) {
    switch (type) {
    case GL_FLOAT_VEC2:
    case GL_INT_VEC2: return 2;
    case GL_FLOAT_VEC3:
    case GL_INT_VEC3: return 3;
    case GL_FLOAT_VEC4:
    case GL_INT_VEC4: return 4;
    case GL_FLOAT_MAT4: return 16;
    default: return 1;
    }
}

/// What `numbers` leaves open becomes zero, so that no value of an earlier draw remains.
void SetUniform(GLint location, GLenum type, int count, std::span<const float> numbers) {
    // Static, so that its memory is reused from one call to the next.
    static std::vector<float> padded;
    // A vec4 array of three needs 12 numbers; given only 4, it gets eight zeros after them.
    // Without the padding GL would read past the end of the span.
    if (const size_t needed = std::max<size_t>(ComponentsOf(type) * count, 4); numbers.size() < needed) {
        padded.assign(numbers.begin(), numbers.end());
        padded.resize(needed);
        numbers = padded;
    }
    const float* data = numbers.data();
    // Converting a float outside the range of int is undefined, hence the limits. A NaN becomes
    // -2e9, since fmax returns its other argument. Fractions are dropped: 2.7 gives 2.
    const auto whole = [&](int i) { return static_cast<GLint>(std::fmin(std::fmax(data[i], -2e9f), 2e9f)); };
    switch (type) {
    case GL_FLOAT: return glUniform1fv(location, count, data);
    case GL_FLOAT_VEC2: return glUniform2fv(location, count, data);
    case GL_FLOAT_VEC3: return glUniform3fv(location, count, data);
    case GL_FLOAT_VEC4: return glUniform4fv(location, count, data);
    case GL_FLOAT_MAT4: return glUniformMatrix4fv(location, count, GL_FALSE, data);
    case GL_BOOL:
    case GL_INT: return glUniform1i(location, whole(0));
    case GL_UNSIGNED_INT: return glUniform1ui(location, whole(0));
    case GL_INT_VEC2: return glUniform2i(location, whole(0), whole(1));
    case GL_INT_VEC3: return glUniform3i(location, whole(0), whole(1), whole(2));
    case GL_INT_VEC4: return glUniform4i(location, whole(0), whole(1), whole(2), whole(3));
    }
}

}  // namespace

const ShaderValues::Value* ValueLayers::Find(ShaderId id) const {
    for (const ShaderValues* layer : Layers) {
        const ShaderValues::Value* value = layer ? layer->Find(id) : nullptr;
        // Relies on the order of Kind: those before Texture are plain numbers and count as they
        // are, while the others count only with a resource. Otherwise the search goes on in the
        // next layer.
        if (value && (value->Type < ShaderValues::Kind::Texture || value->Resource)) return value;
    }
    return nullptr;
}

Vector4 ValueLayers::GetVector(ShaderId id, Vector4 otherwise) const {
    const ShaderValues::Value* value = Find(id);
    return value ? value->Vector : otherwise;
}

Program::Program(const ShaderSource& source, const ShaderSource::Pass& pass, uint64_t keywords,
                 bool isCompute)
    : _program(GpuObject::Program) {
    // GLSL wants the version before everything but comments and blanks, so the header goes in
    // front of the pass's code.
    std::string header = "#version 310 es\n";
    for (size_t i = 0; i < pass.Keywords.size(); ++i) {
        // `keywords` = 5, binary 101, defines the keywords 0 and 2.
        if (keywords >> i & 1) header += fmt::format("#define {} 1\n", pass.Keywords[i].Name());
    }
    if (isCompute) {
        AttachStage(_program, GL_COMPUTE_SHADER, header + pass.Code, source);
    } else {
        // Both stages are compiled from the same code, in which VERTEX or FRAGMENT selects the
        // part.
        AttachStage(_program, GL_VERTEX_SHADER, header + "#define VERTEX\n" + pass.Code, source);
        AttachStage(_program, GL_FRAGMENT_SHADER, header + "#define FRAGMENT\n" + pass.Code, source);
    }
    glLinkProgram(_program);
    GLint linked = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        const auto log = ReadText(
            [&](GLsizei size, char* buffer) { glGetProgramInfoLog(_program, size, nullptr, buffer); });
        throw Failure("{}", DescribeError(source, log));
    }
    // Locations and bindings can be asked for only after a successful link.
    FindUniforms(source);
    FindBuffers();
}

void Program::FindUniforms(const ShaderSource& source) {
    GLint uniforms = 0, units = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &uniforms);
    for (GLint i = 0; i < uniforms; ++i) {
        Input input{Role::Numbers};
        std::string name = ReadText([&](GLsizei size, char* buffer) {
            glGetActiveUniform(_program, i, size, nullptr, &input.Count, &input.Type, buffer);
        });
        input.Location = glGetUniformLocation(_program, name.c_str());
        // Built-in uniforms and members of uniform blocks are active too, but have no location to
        // set.
        if (input.Location < 0) continue;
        // GL reports an array as "name[0]", whereas values are looked up by the plain name.
        CutSuffix(name, "[0]");
        if (input.Type == GL_SAMPLER_2D || input.Type == GL_SAMPLER_2D_SHADOW ||
            input.Type == GL_SAMPLER_CUBE) {
            input.Purpose = Role::Sampler;
            // The uniform is told its unit here, once. From then on Location holds the unit, which
            // is what binding needs.
            glProgramUniform1i(_program, input.Location, units);
            input.Location = units++;
        } else if (input.Type == GL_IMAGE_2D) {
            input.Purpose = Role::Image;
            // OpenGL ES does not let an image's unit be set from outside, so the one from the
            // shader's layout is read.
            glGetUniformiv(_program, input.Location, &input.Location);
        } else if (CutSuffix(name, "_TexelSize")) {
            input.Purpose = Role::TexelSize;
        } else if (CutSuffix(name, "_MipBias")) {
            input.Purpose = Role::MipBias;
        } else if (name.ends_with("_ST")) {
            input.Purpose = Role::ScaleOffset;
        }
        // A plain number of such a name is the game's own value.
        if (input.Purpose == Role::TexelSize && input.Type == GL_FLOAT) {
            input.Purpose = Role::Numbers;
            name += "_TexelSize";
        }
        input.Id = name;
        const auto declared = std::ranges::find(source.Properties, input.Id, &ShaderSource::Property::Id);
        // Points into `source`, whose Properties must therefore stay in place for as long as the
        // program is used.
        if (declared != source.Properties.end()) input.Declared = &*declared;
        // One sampler object serves all shadow samplers of the program. It overrides the texture's
        // own settings while bound, so the same depth texture can still be read without comparison
        // elsewhere.
        if (input.Type == GL_SAMPLER_2D_SHADOW && !_shadowSampler) {
            _shadowSampler = GpuObject(GpuObject::Sampler);
            glSamplerParameteri(_shadowSampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glSamplerParameteri(_shadowSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glSamplerParameteri(_shadowSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glSamplerParameteri(_shadowSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        _inputs.push_back(input);
    }
}

void Program::FindBuffers() {
    GLint blocks = 0;
    glGetProgramInterfaceiv(_program, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &blocks);
    for (GLint i = 0; i < blocks; ++i) {
        std::string name = ReadText([&](GLsizei size, char* buffer) {
            glGetProgramResourceName(_program, GL_SHADER_STORAGE_BLOCK, i, size, nullptr, buffer);
        });
        // Braced values are evaluated from left to right, so `name` has already lost "_Counter"
        // when it becomes the Id. A buffer and its counter are thus found under the same name.
        Input input{CutSuffix(name, "_Counter") ? Role::BufferCounter : Role::Buffer, name};
        const GLenum binding = GL_BUFFER_BINDING;
        glGetProgramResourceiv(_program, GL_SHADER_STORAGE_BLOCK, i, 1, &binding, 1, nullptr,
                               &input.Location);
        _inputs.push_back(input);
    }
}

void Program::BindSampler(const Input& input, Texture* texture) {
    const bool wantsCube = input.Type == GL_SAMPLER_CUBE;
    // A texture of the wrong kind is treated like a missing one, since a cube sampler cannot read
    // a flat texture, nor the reverse.
    if (texture && wantsCube != (dynamic_cast<Cubemap*>(texture) != nullptr)) texture = nullptr;
    if (!texture) {
        const Color color = input.Declared ? ToColor(input.Declared->Value) : Color{0, 0, 0, 0};
        texture = wantsCube ? static_cast<Texture*>(&Cubemap::Solid(color)) : &Texture2D::Solid(color);
    }
    texture->Bind(input.Location);
}

void Program::Use(const ValueLayers& values) const {
    // Must come first, because the glUniform calls below write to the current program.
    glUseProgram(_program);
    for (const Input& input : _inputs) {
        const ShaderValues::Value* value = values.Find(input.Id);
        Texture* texture = value ? value->AsTexture() : nullptr;
        ComputeBuffer* buffer = value ? value->AsBuffer() : nullptr;
        const auto set = [&](Vector4 vector) {
            SetUniform(input.Location, input.Type, input.Count, {&vector.x, 4});
        };
        switch (input.Purpose) {
        case Role::Numbers:
            // A missing value is an empty span, which SetUniform fills up with zeros.
            SetUniform(input.Location, input.Type, input.Count,
                       value ? value->Numbers() : std::span<const float>());
            break;
        case Role::TexelSize: {
            // A texture of 512 by 256 gives (1/512, 1/256, 512, 256); without one all four are 1.
            const Vector2 size = texture ? Vector2(texture->Width(), texture->Height()) : Vector2(1);
            set({1.f / size, size});
            break;
        }
        // Scale 1 and offset 0 leave the coordinates as they are.
        case Role::ScaleOffset: set(value ? value->Vector : Vector4(1, 1, 0, 0)); break;
        case Role::MipBias: set(Vector4(texture ? texture->MipBias : 0)); break;
        case Role::Sampler:
            BindSampler(input, texture);
            // Binding 0 removes a shadow sampler that another program left on this unit, which
            // would override the texture's own filter and wrap.
            glBindSampler(input.Location, input.Type == GL_SAMPLER_2D_SHADOW ? unsigned{_shadowSampler} : 0);
            break;
        case Role::Image:
            glBindImageTexture(input.Location, texture ? texture->Bind(Texture::ScratchUnit) : 0, 0, GL_FALSE,
                               0, GL_READ_WRITE,
                               texture ? FormatInfo::Of(texture->Format()).GlStorage : GL_RGBA8);
            break;
        case Role::Buffer:
            // Without a buffer, 0 clears the binding point, so that the shader does not see the
            // buffer of an earlier draw.
            glBindBufferBase(GL_SHADER_STORAGE_BUFFER, input.Location, buffer ? buffer->Storage() : 0);
            break;
        case Role::BufferCounter:
            glBindBufferBase(GL_SHADER_STORAGE_BUFFER, input.Location, buffer ? buffer->CounterStorage() : 0);
            break;
        }
    }
}

}  // namespace qel
