// A look's palette: the colours the program paints its own look with, read from the look's
// text ("name = #RRGGBB" per line), and the name of the resource that carries that text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Janelas.h"

namespace plataforma {

struct Paleta {
    Cor fundo;              // window and panel background
    Cor texto;              // labels, check boxes, group boxes
    Cor botao;              // push button face
    Cor botaoRealce;        // face under the mouse
    Cor botaoPressionado;   // face while pressed
    Cor botaoBorda;         // outline of a button
    Cor botaoBrilho;        // the light line along a button's upper edge
    Cor textoBotao;         // caption of a button
    Cor foco;               // ring around the focused button
    Cor campo;              // edit field background
    Cor textoCampo;         // edit field text
    Cor textoDesabilitado;  // caption of a disabled control
};

// Reads "name = #RRGGBB" lines; blank lines and lines starting with '#' or ';' are skipped.
// Nothing when a line is malformed, a name unknown or a colour missing.
std::optional<Paleta> LerPaleta(std::string_view texto);

// The name of the look's resource: the look's name in capitals with blanks as underscores
// ("Smokey Quartz" -> "SMOKEY_QUARTZ"); nothing for an empty name or one with other
// characters than ASCII letters, digits and blanks.
std::optional<std::wstring> NomeDoRecursoDeEstilo(std::wstring_view nome);

}  // namespace plataforma
