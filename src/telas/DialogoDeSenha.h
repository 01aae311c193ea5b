// The password prompt: a small modal dialog built in code over its owner, laid out in dialog
// units of its font so that it grows with the font, with an edit that shows "?" for every
// character typed.
#pragma once

#include <string>

#include "platform/Janelas.h"
#include "senha/SenhaEsperada.h"

// The password dialog's controls.
enum class ControleDoDialogoDeSenha { Rotulo, Senha, Ok, Cancelar };

// Average character size of a font, the unit of dialog layouts.
struct TamanhoCaractere {
    int largura = 0;  // width of "A".."Z" "a".."z" divided by 52, remainder dropped
    int altura = 0;   // height of that text
    bool operator==(const TamanhoCaractere&) const = default;
};

// The average character size of the window's font.
TamanhoCaractere TamanhoMedioDoCaractere(const plataforma::Formulario& janela);

// The password dialog as data, laid out in dialog units of a font with that average size.
plataforma::DefFormulario DefDialogoDeSenha(const std::wstring& titulo, const std::wstring& rotulo,
                                            TamanhoCaractere media);

// Asks for a password in a modal dialog over dono; true only when confirmed with "Ok" and the
// typed text is the expected password. Cancel, Esc or closing the dialog compare nothing.
bool PerguntarSenha(plataforma::Aplicacao& aplicacao, plataforma::Formulario* dono,
                    const std::wstring& titulo, const std::wstring& rotulo,
                    const senha::SenhaEsperada& esperada);
