// Every read of the server folder, for a refresh and for the report alike: each on a reading
// thread (Tempo::ComPrazo), all of one reader together waiting at most its wait, so that a
// server that stopped answering holds nobody.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "atualizacao/PrazoDoServidor.h"
#include "platform/Arquivos.h"
#include "platform/Tempo.h"

// What one look at a server copy found.
struct LeituraDoServidor {
    bool existe = false;                             // a file is there
    std::optional<plataforma::DadosDoArquivo> dados;  // none when its time and size cannot be read
    // When it is not there: none when the server folder answers and only the copy is missing;
    // otherwise what the system met on the way to it (the share is gone, the server does not
    // answer, the folder is not there or not ours to read).
    plataforma::Falha porQue{};
};

class LeitorDoServidor {
public:
    // procurando runs once, when a read does not answer at once; enquantoEspera while any waits.
    LeitorDoServidor(plataforma::Arquivos& arquivos, plataforma::Tempo& tempo, std::chrono::milliseconds espera,
                     std::function<void()> procurando = {}, std::function<void()> enquantoEspera = {})
        : arquivos_(arquivos), prazo_(tempo, espera), procurando_(std::move(procurando)),
          enquantoEspera_(std::move(enquantoEspera)) {}

    // ler(arquivos, lido) fills what it reads; null when the server gave no answer in the time
    // left. What it fills is shared with the reading thread, which may outlive this call: ler
    // must own all else it uses but the system's services, which live as long as the process.
    template <typename Lido, typename Leitura>
    std::optional<Lido> Ler(Leitura ler) {
        auto lido = std::make_shared<Lido>();
        plataforma::Arquivos& arquivos = arquivos_;
        if (!Esperar([&arquivos, ler = std::move(ler), lido] { ler(arquivos, *lido); })) return std::nullopt;
        return *lido;
    }

    // The server copy caminho in the folder pasta, for a refresh.
    std::optional<LeituraDoServidor> LerCopia(const std::wstring& pasta, const std::wstring& caminho);

private:
    bool Esperar(std::function<void()> leitura);

    plataforma::Arquivos& arquivos_;
    PrazoDoServidor prazo_;
    std::function<void()> procurando_, enquantoEspera_;
    bool procurou_ = false;
};
