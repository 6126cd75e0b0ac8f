#pragma once
// Window positions are kept in twips; at 96 dpi fifteen twips make one pixel.

#include <QRect>
#include <QSize>

namespace vantor::shell {

constexpr int twipsToPixels(int twips) { return (twips + 7) / 15; }

inline QRect twipsRect(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

inline QSize twipsSize(int width, int height) { return {twipsToPixels(width), twipsToPixels(height)}; }

}  // namespace vantor::shell
