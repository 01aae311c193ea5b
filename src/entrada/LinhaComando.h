// Zarpar.exe's command line split into its arguments, by the launcher's own rule.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The first argument of a whole command line (the program's own name comes first and is
// passed over): blanks separate arguments, double quotes group blanks and are removed, and a
// backslash is an ordinary character, so "D:\Dados\" gives D:\Dados\.
std::wstring PrimeiroArgumento(std::wstring_view linhaDeComando);

// Every argument after the program's own name, by the same rule.
std::vector<std::wstring> Argumentos(std::wstring_view linhaDeComando);
