// Whether a level of the local folder, as it was opened, can be trusted with the programs that
// are copied into it and started from it. Each answer is the reason to refuse it, in the
// user's words, or empty when it may be used.
#pragma once

#include <string>

#include "platform/Seguranca.h"

// A level that has to be the user's own (it lies below what a variable names, so nobody else
// should have made it): a plain folder, owned by the user, the system or the administrators,
// in which nobody else may create, change, rename or delete anything, nor its access list, nor
// change a file once it is in it (what files put there inherit counts too).
std::wstring MotivoContraPastaPropria(const std::wstring& pasta, const plataforma::PastaAberta& aberta);

// A level on the way to the local folder, held by `pai` (null when that could not be opened):
// a plain folder, or a link that no ordinary user could have put there: owned by the system or
// the administrators, or in a folder of theirs where nobody else may create or delete entries.
// An administrator's own junction to another drive stays a normal setup; a user's junction in
// place of a folder that everybody may change does not.
std::wstring MotivoContraPassagem(const std::wstring& pasta, const plataforma::PastaAberta& aberta,
                                  const std::wstring& nomeDoPai, const plataforma::PastaAberta* pai);
