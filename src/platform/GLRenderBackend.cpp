#include "platform/RenderBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/D3D9.h"
#include "platform/FixedFunctionProgram.h"
#include "platform/GLPicture.h"
#include "platform/HostSystem.h"
#include "platform/Messages.h"
#include "platform/QuadBatches.h"
#include "platform/Window.h"

namespace {

GLenum BlendFactor(DWORD blend) {
    switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

GLenum BlendEquation(DWORD op) {
    switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    }
    return GL_FUNC_ADD;
}

GLenum CompareFunction(DWORD func) {
    switch (func) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    }
    return GL_ALWAYS;
}

GLenum StencilOperation(DWORD op) {
    switch (op) {
    case D3DSTENCILOP_ZERO: return GL_ZERO;
    case D3DSTENCILOP_REPLACE: return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT: return GL_INCR;
    case D3DSTENCILOP_DECRSAT: return GL_DECR;
    case D3DSTENCILOP_INVERT: return GL_INVERT;
    case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
    }
    return GL_KEEP;
}

GLenum PrimitiveMode(DWORD type) {
    switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

GLint MinFilter(DWORD min, DWORD mip) {
    bool linear = min != D3DTEXF_POINT;
    if (mip == D3DTEXF_NONE) return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == D3DTEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

GLint AddressMode(DWORD mode) {
    switch (mode) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    }
    return GL_REPEAT;
}

// A persistently mapped buffer written front to back. Earlier draws never see their data
// overwritten: before writing starts over at the front, the GPU is waited for until it has
// done the draws that read it, which were issued at the start of the lap now ending.
class StreamBuffer {
public:
    explicit StreamBuffer(GLsizeiptr initialSize) { Allocate(initialSize); }
    ~StreamBuffer() {
        Free(name);
        if (frameFence != nullptr) glDeleteSync(frameFence);
    }
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    GLuint Name() const { return name; }
    // Copies the bytes in at a multiple of `align` and returns where they start.
    GLintptr Write(const void* data, GLsizeiptr bytes, GLsizeiptr align) {
        GLintptr offset = (next + align - 1) / align * align;
        if (offset + bytes > size) {
            WaitForLap();
            if (bytes > size) {
                // The new buffer is made first, so that it never gets the old one's name.
                GLuint old = name;
                Allocate(std::max(bytes, size * 2));
                Free(old);
            }
            offset = 0;
            frameStart = 0;
            lapBeganThisFrame = true;
        }
        std::memcpy(mapped + offset, data, static_cast<std::size_t>(bytes));
        next = offset + bytes;
        return offset;
    }

    // At the end of each frame: the GPU is done with every earlier draw once this signals.
    // A lap that the next frames would end is ended here instead: the wait for the GPU (and for
    // a driver thread) then falls where the frame waits for its picture anyway, not in its draws.
    void FrameDone() {
        GLsizeiptr written = next - frameStart;
        largestFrame = std::max(largestFrame, written);
        bool endLap = size - next < 2 * largestFrame;
        if (endLap) {
            WaitForLap();
            next = 0;
            largestFrame = written;  // measured anew over each lap, so that one large frame is forgotten
        }
        if (frameFence != nullptr) glDeleteSync(frameFence);
        frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // The fence covers none of the new lap's draws: for them, the lap began in the next frame.
        lapBeganThisFrame = endLap;
        frameStart = next;
    }

private:
    static constexpr GLbitfield kFlags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;

    void Allocate(GLsizeiptr bytes) {
        size = bytes;
        glCreateBuffers(1, &name);
        glNamedBufferStorage(name, size, nullptr, kFlags);
        mapped = static_cast<std::uint8_t*>(glMapNamedBufferRange(name, 0, size, kFlags));
        next = 0;
    }
    static void Free(GLuint buffer) {
        glUnmapNamedBuffer(buffer);
        glDeleteBuffers(1, &buffer);
    }
    // A lap that began before the last frame ended was read from its front by draws of that
    // frame or earlier, which its fence covers: on a software renderer that is the previous
    // frame's pixels at most, not those of the frame being drawn. A lap begun this frame needs
    // every draw so far.
    void WaitForLap() {
        bool whole = lapBeganThisFrame || frameFence == nullptr;
        GLsync fence = whole ? glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0) : frameFence;
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64{10'000'000'000});
        if (whole) glDeleteSync(fence);
    }

    GLuint name = 0;
    GLsizeiptr size = 0;
    GLintptr next = 0;
    // Where this frame's writes began, and the most that one frame of this lap has written.
    GLintptr frameStart = 0;
    GLsizeiptr largestFrame = 0;
    std::uint8_t* mapped = nullptr;
    GLsync frameFence = nullptr;
    bool lapBeganThisFrame = true;
};

// Deletes the context after every GL object of the backend is gone.
struct ContextOwner {
    SDL_GLContext context;
    ~ContextOwner() { SDL_GL_DeleteContext(context); }
};

class GLRenderBackend : public RenderBackend {
public:
    GLRenderBackend(SDL_Window* w, SDL_GLContext c, int pictureWidth, int pictureHeight)
        // The streams hold several frames of vertices (a ground alone streams some 6 MB a frame):
        // a full stream waits for the GPU, which on a software renderer means the whole previous
        // frame's pixels, in the middle of the draw calls.
        : context{c}, window(w), width(pictureWidth), height(pictureHeight), picture(width, height),
          vertexStream(32 << 20), indexStream(8 << 20) {
        // The clip space (Direct3D's depth from 0 to 1, and which way up) is the picture's to set
        // for each target it binds.
        // Direct3D's front faces wind clockwise on screen; D3DCULL_CCW culls the others.
        glFrontFace(GL_CW);
        // Flat shading takes the first vertex's colour, as Direct3D does.
        glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
        glCreateVertexArrays(1, &vertexArray);
        glCreateSamplers(1, &sampler);
    }
    ~GLRenderBackend() override {
        glDeleteSamplers(1, &sampler);
        glDeleteVertexArrays(1, &vertexArray);
    }

    bool Build() {
        if (!picture.IsComplete()) {
            ReportLine(TranslateFormat("OpenGL cannot draw into a %s x %s picture",
                                       {std::to_string(width), std::to_string(height)}));
            return false;
        }
        return fixedFunction.Build();
    }

    int Width() const override { return width; }
    int Height() const override { return height; }

    void Clear(bool target, bool depth, bool stencil, std::uint32_t argb, float z, int s) override {
        DrawQuads();
        // A clear of depth alone must not leave the other frame's stencil behind, nor the reverse.
        if (depth || stencil) picture.EmptyStaleDepth();
        GLbitfield mask = 0;
        if (target) {
            glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                         ((argb >> 24) & 0xFF) / 255.0f);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (depth) {
            glClearDepth(z);
            glDepthMask(GL_TRUE);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (stencil) {
            glClearStencil(s);
            glStencilMask(0xFF);
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        // Only the part a smaller scene draws into.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, picture.DrawWidth(), picture.DrawHeight());
        glClear(mask);
        glDisable(GL_SCISSOR_TEST);
        renderStatesApplied = false;  // the masks above changed behind the cache
    }

    void Draw(const DrawState& state, const DrawGeometry& geometry) override {
        if (!QuadBatch::Joinable(state, geometry)) {
            DrawQuads();
            DrawNow(state, geometry);
            return;
        }
        while (!quads.Join(state, geometry)) DrawOldestQuads();
    }

    void Present() override {
        BeginOverlay();
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        picture.PresentTo(w, h);
        SDL_GL_SwapWindow(window);
        drawsLastFrame = drawsThisFrame;
        drawsThisFrame = 0;
        vertexStream.FrameDone();
        indexStream.FrameDone();
        SDL_GL_GetDrawableSize(window, &w, &h);
        picture.BeginFrame(sceneScale, w, h);
    }

    int DrawsLastFrame() const override { return drawsLastFrame; }

    // Mesa's software renderer shades on as many threads as the machine has cores, and sets
    // up the draws on one more. Handed over in the middle of a frame, the first part is shaded
    // while the rest is set up, which pays on four cores or more; on two or three the shading
    // already takes every core, and a hand-over cost more than it saved. A frame of many draws
    // is handed over in parts already (HandOverLongFrame).
    void HandOver() override {
        if (handOverMidFrame && drawsThisFrame < kDrawsPerPart) glFlush();
    }

    void SetSceneScale(float scale) override { sceneScale = scale; }

    void BeginOverlay() override {
        DrawQuads();
        if (picture.BeginOverlay()) {
            renderStatesApplied = false;
            appliedProgram = 0;
        }
    }

    std::vector<std::uint8_t> ReadBackBuffer() override {
        BeginOverlay();
        return picture.Read();
    }

    std::vector<std::uint8_t> ReadWindow(int& w, int& h) override {
        SDL_GL_GetDrawableSize(window, &w, &h);
        BeginOverlay();
        picture.PresentTo(w, h);
        return picture.ReadWindow(w, h);
    }

    unsigned CreateTexture(bool cube, int w, int h, int levels, bool opaque) override {
        GLuint name = 0;
        glCreateTextures(cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, 1, &name);
        glTextureStorage2D(name, levels, GL_RGBA8, w, h);
        glTextureParameteri(name, GL_TEXTURE_MAX_LEVEL, levels - 1);
        if (opaque) {
            glTextureParameteri(name, GL_TEXTURE_SWIZZLE_A, GL_ONE);
        }
        if (cube) {
            glTextureParameteri(name, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTextureParameteri(name, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTextureParameteri(name, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTextureParameteri(name, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        return name;
    }

    void UploadTexture(unsigned name, int face, int level, int w, int h, const std::uint32_t* argb) override {
        DrawQuads();  // quads held back may draw with the texture as it was
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // ARGB words in memory are the bytes B, G, R, A.
        if (face < 0) {
            glTextureSubImage2D(name, level, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, argb);
        } else {
            glTextureSubImage3D(name, level, 0, 0, face, w, h, 1, GL_BGRA, GL_UNSIGNED_BYTE, argb);
        }
    }

    void GenerateMipmaps(unsigned name) override {
        DrawQuads();
        glGenerateTextureMipmap(name);
    }

    unsigned CreateBuffer(const void* data, std::size_t bytes) override {
        GLuint name = 0;
        glCreateBuffers(1, &name);
        glNamedBufferStorage(name, static_cast<GLsizeiptr>(bytes), data, 0);
        return name;
    }
    void DeleteBuffer(unsigned name) override {
        GLuint buffer = name;
        // The bindings below would otherwise name a buffer GL may give out again.
        if (buffer == appliedVertexBuffer) appliedVertexBuffer = 0;
        if (buffer == appliedIndexBuffer) appliedIndexBuffer = 0;
        glDeleteBuffers(1, &buffer);
    }
    void DeleteTexture(unsigned name) override {
        DrawQuads();
        GLuint texture = name;
        // GL unbinds it; a texture made later may get the same name.
        if (texture == appliedTexture0) appliedTexture0 = 0;
        glDeleteTextures(1, &texture);
    }

private:
    void DrawNow(const DrawState& state, const DrawGeometry& geometry) {
        HandOverLongFrame();
        const DWORD* rs = state.renderStates;
        if ((rs[D3DRS_ZENABLE] != 0 || StencilTested(rs)) && picture.EmptyStaleDepth()) {
            renderStatesApplied = false;  // the masks changed behind the cache
        }
        ApplyRenderStates(rs);
        if (state.effectProgram != 0) {
            UseProgram(state.effectProgram);
            BindSampler0(0);
        } else {
            GLuint program = fixedFunction.Use(state);
            if (program == 0) return;
            UseProgram(program);
            ApplySampler(state.samplerStates);
            BindTexture0(state.texture);
        }
        glBindVertexArray(vertexArray);
        GLenum mode = PrimitiveMode(geometry.primitiveType);
        if (geometry.vertexBuffer != 0) {
            SetVertexFormat(state.fvf, geometry.stride, geometry.vertexBuffer);
            SetIndexBuffer(geometry.indexBuffer);
            glDrawElementsBaseVertex(mode, static_cast<GLsizei>(geometry.indexCount), IndexType(geometry.indexSize),
                                     reinterpret_cast<const void*>(geometry.indexOffset), geometry.baseVertex);
            return;
        }
        // Vertices start at a multiple of the stride, so a draw only names its first vertex.
        GLintptr vertexOffset = vertexStream.Write(
            geometry.vertices, GLsizeiptr{geometry.vertexCount} * geometry.stride, geometry.stride);
        SetVertexFormat(state.fvf, geometry.stride, vertexStream.Name());
        GLint first = static_cast<GLint>(vertexOffset / geometry.stride);
        if (geometry.indices == nullptr) {
            glDrawArrays(mode, first, static_cast<GLsizei>(geometry.vertexCount));
            return;
        }
        GLintptr indexOffset =
            indexStream.Write(geometry.indices, GLsizeiptr{geometry.indexCount} * geometry.indexSize, 4);
        SetIndexBuffer(indexStream.Name());
        glDrawElementsBaseVertex(mode, static_cast<GLsizei>(geometry.indexCount), IndexType(geometry.indexSize),
                                 reinterpret_cast<const void*>(indexOffset), first + geometry.baseVertex);
    }

    // Mesa's software renderer starts shading a frame's pixels only when its commands are
    // flushed. A frame of many draws is flushed every so many of them, so that the first part's
    // pixels are shaded while the rest is still being set up. A frame of few draws is flushed
    // whole at the present, or where the game hands it over (HandOver): on two cores a flush
    // after every so many of its draws cost it more than it saved.
    void HandOverLongFrame() {
        if (++drawsThisFrame % kDrawsPerPart == 0) glFlush();
    }

    // Every quad held back, in order.
    void DrawQuads() {
        while (!quads.Empty()) DrawOldestQuads();
    }

    void DrawOldestQuads() {
        DrawNow(quads.Oldest().State(), quads.Oldest().Geometry());
        quads.DropOldest();
    }

    void ApplyRenderStates(const DWORD* rs) {
        constexpr std::size_t kBytes = sizeof(DWORD) * DrawState::kRenderStateCount;
        if (renderStatesApplied && std::memcmp(rs, appliedRenderStates, kBytes) == 0) return;
        std::memcpy(appliedRenderStates, rs, kBytes);
        renderStatesApplied = true;
        Toggle(GL_DEPTH_TEST, rs[D3DRS_ZENABLE] != 0);
        glDepthFunc(CompareFunction(rs[D3DRS_ZFUNC]));
        glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);

        Toggle(GL_BLEND, rs[D3DRS_ALPHABLENDENABLE] != 0);
        GLenum source = BlendFactor(rs[D3DRS_SRCBLEND]);
        GLenum dest = BlendFactor(rs[D3DRS_DESTBLEND]);
        GLenum equation = BlendEquation(rs[D3DRS_BLENDOP]);
        if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
            glBlendFuncSeparate(source, dest, BlendFactor(rs[D3DRS_SRCBLENDALPHA]),
                                BlendFactor(rs[D3DRS_DESTBLENDALPHA]));
            glBlendEquationSeparate(equation, BlendEquation(rs[D3DRS_BLENDOPALPHA]));
        } else {
            glBlendFunc(source, dest);
            glBlendEquation(equation);
        }

        Toggle(GL_STENCIL_TEST, StencilTested(rs));
        glStencilFunc(CompareFunction(rs[D3DRS_STENCILFUNC]), static_cast<GLint>(rs[D3DRS_STENCILREF]),
                      rs[D3DRS_STENCILMASK]);
        glStencilOp(StencilOperation(rs[D3DRS_STENCILFAIL]), StencilOperation(rs[D3DRS_STENCILZFAIL]),
                    StencilOperation(rs[D3DRS_STENCILPASS]));
        glStencilMask(rs[D3DRS_STENCILWRITEMASK]);

        DWORD cull = rs[D3DRS_CULLMODE];
        Toggle(GL_CULL_FACE, cull == D3DCULL_CW || cull == D3DCULL_CCW);
        glCullFace(cull == D3DCULL_CW ? GL_FRONT : GL_BACK);
    }

    // A test that always passes and keeps every value changes nothing, but a software
    // rasteriser still reads and writes the stencil of every pixel for it.
    static bool StencilTested(const DWORD* rs) {
        return rs[D3DRS_STENCILENABLE] != 0 &&
               (rs[D3DRS_STENCILFUNC] != D3DCMP_ALWAYS || rs[D3DRS_STENCILFAIL] != D3DSTENCILOP_KEEP ||
                rs[D3DRS_STENCILZFAIL] != D3DSTENCILOP_KEEP || rs[D3DRS_STENCILPASS] != D3DSTENCILOP_KEEP);
    }

    void UseProgram(GLuint program) {
        if (program == appliedProgram) return;
        appliedProgram = program;
        glUseProgram(program);
    }
    void BindSampler0(GLuint name) {
        if (name == appliedSampler0) return;
        appliedSampler0 = name;
        glBindSampler(0, name);
    }
    void BindTexture0(GLuint name) {
        if (name == appliedTexture0) return;
        appliedTexture0 = name;
        glBindTextureUnit(0, name);
    }

    void ApplySampler(const DWORD* ss) {
        BindSampler0(sampler);
        constexpr std::size_t kBytes = sizeof(DWORD) * DrawState::kSamplerStateCount;
        if (samplerApplied && std::memcmp(ss, appliedSampler, kBytes) == 0) return;
        std::memcpy(appliedSampler, ss, kBytes);
        samplerApplied = true;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, MinFilter(ss[D3DSAMP_MINFILTER], ss[D3DSAMP_MIPFILTER]));
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                            ss[D3DSAMP_MAGFILTER] == D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(ss[D3DSAMP_ADDRESSU]));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(ss[D3DSAMP_ADDRESSV]));
        float bias = 0;
        std::memcpy(&bias, &ss[D3DSAMP_MIPMAPLODBIAS], sizeof bias);
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, bias);
    }

    // Attributes in the order the vertex format stores them, at the fixed locations of D3D9.h.
    void SetVertexFormat(DWORD fvf, UINT stride, GLuint buffer) {
        if (fvf == appliedFvf && stride == appliedStride && buffer == appliedVertexBuffer) return;
        appliedFvf = fvf;
        appliedStride = stride;
        appliedVertexBuffer = buffer;
        glVertexArrayVertexBuffer(vertexArray, 0, buffer, 0, static_cast<GLsizei>(stride));
        GLuint at = 0;
        Attribute(0, true, 3, GL_FLOAT, GL_FALSE, at);
        at += 12;
        Attribute(1, fvf & D3DFVF_NORMAL, 3, GL_FLOAT, GL_FALSE, at);
        at += (fvf & D3DFVF_NORMAL) ? 12 : 0;
        Attribute(3, fvf & D3DFVF_DIFFUSE, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, at);
        at += (fvf & D3DFVF_DIFFUSE) ? 4 : 0;
        Attribute(2, fvf & D3DFVF_TEX1, 2, GL_FLOAT, GL_FALSE, at);
    }

    void Attribute(GLuint location, bool present, GLint size, GLenum type, GLboolean normalized, GLuint offset) {
        if (!present) {
            glDisableVertexArrayAttrib(vertexArray, location);
            return;
        }
        glEnableVertexArrayAttrib(vertexArray, location);
        glVertexArrayAttribFormat(vertexArray, location, size, type, normalized, offset);
        glVertexArrayAttribBinding(vertexArray, location, 0);
    }

    void SetIndexBuffer(GLuint buffer) {
        if (buffer == appliedIndexBuffer) return;
        appliedIndexBuffer = buffer;
        glVertexArrayElementBuffer(vertexArray, buffer);
    }

    static GLenum IndexType(UINT size) { return size == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT; }

    static void Toggle(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }

    ContextOwner context;
    SDL_Window* window;
    int width;
    int height;
    GLPicture picture;
    float sceneScale = 1;
    StreamBuffer vertexStream;
    StreamBuffer indexStream;
    FixedFunctionProgram fixedFunction;
    QuadBatches quads;
    GLuint vertexArray = 0;
    GLuint sampler = 0;
    static constexpr int kDrawsPerPart = 128;
    const bool handOverMidFrame = HostSystem::UsableCores() >= 4;
    int drawsThisFrame = 0;
    int drawsLastFrame = 0;
    // What GL was last given, so repeated states cost nothing.
    DWORD appliedRenderStates[DrawState::kRenderStateCount] = {};
    bool renderStatesApplied = false;
    DWORD appliedSampler[DrawState::kSamplerStateCount] = {};
    bool samplerApplied = false;
    DWORD appliedFvf = 0;
    UINT appliedStride = 0;
    GLuint appliedVertexBuffer = 0;
    GLuint appliedIndexBuffer = 0;
    GLuint appliedProgram = 0;
    GLuint appliedSampler0 = 0;
    GLuint appliedTexture0 = 0;
};

}  // namespace

RenderBackend* CreateGLRenderBackend(HWND window, int width, int height) {
    if (window == nullptr || window->IsHeadless()) {
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window->Handle());
    if (context == nullptr) {
        ReportLine(TranslateFormat("OpenGL 4.5 core is not available: %s", {SDL_GetError()}));
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->Handle(), context);
    SDL_GL_SetSwapInterval(0);  // presentation does not wait for the retrace
    if (epoxy_gl_version() < 45) {
        ReportLine(TranslateFormat("OpenGL 4.5 is needed, found %s.%s",
                                   {std::to_string(epoxy_gl_version() / 10), std::to_string(epoxy_gl_version() % 10)}));
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    auto* backend = new GLRenderBackend(window->Handle(), context, width, height);
    if (!backend->Build()) {
        delete backend;
        return nullptr;
    }
    return backend;
}
