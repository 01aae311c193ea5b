// The one guard at each entry from outside (a program's main, an installer's custom action):
// whatever escapes is reported once and becomes a defined result; nothing passes on into
// Windows or the installer.
#pragma once

#include <functional>
#include <string>

// Runs the program and returns its result. When an exception escapes it, avisar hears the
// error's own text (empty when it has none) and the result is codigoDeFalha; an avisar that
// fails in turn changes nothing.
int ExecutarComGuarda(const std::function<int()>& programa, int codigoDeFalha,
                      const std::function<void(const std::wstring& detalhe)>& avisar) noexcept;
