// The one guard at the program's entry: whatever escapes the program is reported once and
// becomes an exit code; nothing passes on into Windows.
#pragma once

#include <functional>
#include <string>

// Exit code of a run ended by an error that nothing else handled.
inline constexpr int kSaidaErroInesperado = 1;

// Runs the program and returns its exit code. When an exception escapes it, avisar is given
// one Portuguese message (with the error's own text, when it has one) and the result is
// kSaidaErroInesperado; an avisar that fails in turn changes nothing.
int ExecutarComGuarda(const std::function<int()>& programa,
                      const std::function<void(const std::wstring&)>& avisar) noexcept;
