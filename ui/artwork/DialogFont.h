#pragma once

#include <QFont>

namespace sorvane {

// The font of every dialog and of the texts drawn into the pictures: 굴림 9 pt where it is
// installed, otherwise NanumGothic 9 pt.
QFont DialogFont();

// The font that owner-drawn rows draw their texts in, whatever font their control carries.
// On a Korean desktop the default GUI font is the dialog font, so they are the same face.
QFont DefaultGuiFont();

}  // namespace sorvane
