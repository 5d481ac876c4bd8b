// The vertex data of a graph: six arrays of points, colours and vertices, and five words.
#pragma once

#include <vector>

#include "OCPoint2D.h"
#include "OCPoint3D.h"
#include "OrvantaExport.h"

// Holds a graph's geometry by value: copying or assigning duplicates all six vectors and the five
// words, so later edits to one object leave the other alone. Each vector keeps its own length.
class OR_EXPORT OCOGLArrays {
public:
    struct Color3 {
        unsigned char red, green, blue;
    };
    struct Color4 {
        unsigned char red, green, blue, alpha;
    };

    OCOGLArrays();
    OCOGLArrays(const OCOGLArrays& other)
        : points2D(other.points2D),
          points3D(other.points3D),
          vertices2D(other.vertices2D),
          vertices3D(other.vertices3D),
          colors3(other.colors3),
          colors4(other.colors4) {
        // A built-in array cannot be initialised from another array, so the words are copied here
        // one by one.
        for (int i = 0; i < 5; ++i) drawWords[i] = other.drawWords[i];
    }
    OCOGLArrays& operator=(const OCOGLArrays& other) {
        points2D = other.points2D;
        points3D = other.points3D;
        vertices2D = other.vertices2D;
        vertices3D = other.vertices3D;
        colors3 = other.colors3;
        colors4 = other.colors4;
        for (int i = 0; i < 5; ++i) drawWords[i] = other.drawWords[i];
        return *this;
    }
    ~OCOGLArrays();

    // Hands out the member itself, so edits change this object; the reference lasts only as long
    // as the object does.
    std::vector<OCPoint2D<float>>& GetVerticesArray2Df() { return vertices2D; }

private:
    std::vector<OCPoint2D<short>> points2D;
    std::vector<OCPoint3D<short>> points3D;
    std::vector<OCPoint2D<float>> vertices2D;
    std::vector<OCPoint3D<float>> vertices3D;
    std::vector<Color3> colors3;
    std::vector<Color4> colors4;
    long drawWords[5];  // framework state
};

// Without padding, neighbouring colours in a vector lie exactly 3 or 4 bytes apart.
static_assert(sizeof(OCOGLArrays::Color3) == 3 && sizeof(OCOGLArrays::Color4) == 4);
// Holds with 4-byte pointers and longs: 6 * 12 + 5 * 4 = 92.
static_assert(sizeof(OCOGLArrays) == 92, "six vectors and five 32-bit words");
