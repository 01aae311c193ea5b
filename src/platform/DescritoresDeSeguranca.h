// Folders made and opened with their owner and access list in view: made for the user alone,
// or opened without following a link so that what is judged is what is held.
#pragma once

#include <memory>
#include <string>

#include "platform/Seguranca.h"

namespace plataforma {

class DescritoresDeSeguranca {
public:
    // Creates one folder, its parent existing, with an access list of its own that gives full
    // control to the user the process runs as, the local system account and the local
    // Administrators group and to nobody else, inherited by all that is put in it and none
    // taken from the parent. False when it cannot be created (already there included).
    virtual bool CriarPastaPrivada(const std::wstring& pasta) = 0;

    // Opens the folder that the path names without following a link at its end: a junction or
    // a symbolic link is opened itself and says so. Null when there is no such folder (a file is
    // none, unless it is a link). Throws ErroES when it is there and cannot be opened.
    virtual std::unique_ptr<PastaAberta> AbrirPasta(const std::wstring& pasta) = 0;

    // Opens the file that the path names as AbrirPasta opens a folder, and holds it the same
    // way while the result lives: a link at its end is opened itself and says so. Null when
    // there is no such file (a folder is none). Throws ErroES when it is there and cannot be
    // opened.
    virtual std::unique_ptr<PastaAberta> AbrirArquivoSemSeguir(const std::wstring& arquivo) = 0;

protected:
    ~DescritoresDeSeguranca() = default;  // held by what made it, never deleted through this
};

}  // namespace plataforma
