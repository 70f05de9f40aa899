// The GL work that every row of bench_window_paths does, so that the rows differ only in the path
// that presents it: the clear, the small scene (a lit torus of 576 triangles from vertex arrays,
// turning a little every frame) and the read-back of a capture. Raw rows call all three; the
// control's row leaves the clear to the control and draws the scene from its OnGLPaint.
#pragma once

#include <GL/gl.h>

#include <cmath>
#include <vector>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace windowpaths {

// The same clear colour as the control's row uses for its Color (0x00336699: red 0x99, blue 0x33).
inline void ClearColour() {
    glClearColor(0.6f, 0.4f, 0.2f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Triangles of a torus around the y axis, positions and normals side by side.
class Torus {
public:
    Torus(int ringSteps, int tubeSteps) {
        auto corner = [&](int i, int j) {
            const float u = 6.2831853f * static_cast<float>(i) / static_cast<float>(ringSteps);
            const float v = 6.2831853f * static_cast<float>(j) / static_cast<float>(tubeSteps);
            const float nx = std::cos(u) * std::cos(v), ny = std::sin(v), nz = std::sin(u) * std::cos(v);
            normals_.insert(normals_.end(), {nx, ny, nz});
            positions_.insert(positions_.end(), {std::cos(u) + 0.35f * nx, 0.35f * ny, std::sin(u) + 0.35f * nz});
        };
        for (int i = 0; i < ringSteps; ++i)
            for (int j = 0; j < tubeSteps; ++j)
                for (const auto& [di, dj] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}})
                    corner(i + di, j + dj);
    }
    void Draw() const {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions_.data());
        glNormalPointer(GL_FLOAT, 0, normals_.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(positions_.size() / 3));
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }

private:
    std::vector<GLfloat> positions_, normals_;
};

// Depth cleared, one light, the torus in perspective; everything it enables it disables again, so
// that the clear-only frames of the same context do the same work as before.
inline void DrawSmallScene(int w, int h, int frame) {
    static const Torus torus(24, 12);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = h > 0 ? static_cast<double>(w) / h : 1.0;
    glFrustum(-0.5 * aspect, 0.5 * aspect, -0.5, 0.5, 1.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -3.5f);
    glRotatef(static_cast<float>(frame % 360), 1.0f, 0.6f, 0.2f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(0.9f, 0.6f, 0.3f);
    torus.Draw();
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
}

// The raw rows' capture: the frame just presented, read from the surface's buffer into memory of
// the reader's own, as a program saving its own picture reads it.
class FrameReader {
public:
    void Read(int w, int h) {
        pixels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels_.data());
    }

private:
    std::vector<unsigned char> pixels_;
};

}  // namespace windowpaths
