// An in-memory file system and process table with the same rules as the Win32 backend:
// tests arrange files, folders and failures, run the launcher's code, and read what happened.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Sistema.h"

namespace plataforma {

class SistemaMemoria : public Sistema {
public:
    struct Arquivo {
        std::string conteudo;
        DataHora data{2026, 1, 5, 8, 30, 0};
        bool abertoPorOutro = false;   // another process holds it open: no exclusive open, no replace
        bool somenteLeitura = false;   // the read-only attribute: it can be read, not replaced
        bool emExecucao = false;       // a running program: it can be read, not replaced
        bool dataInvalida = false;     // its time cannot be turned into a DOS time
        std::optional<std::size_t> falhaAoLerApos;  // reading fails after this many bytes
    };
    struct Copia {
        std::wstring origem, destino;
        unsigned long erro = 0;  // the system's error code the copy ended with, 0 on success
    };

    // Creates the file (and its folder) with that content and time.
    Arquivo& Criar(const std::wstring& caminho, std::string conteudo = "",
                   DataHora data = {2026, 1, 5, 8, 30, 0});
    void CriarPasta(const std::wstring& pasta);  // ending with a backslash
    Arquivo* Achar(const std::wstring& caminho);

    std::map<std::wstring, Arquivo> arquivos;
    std::set<std::wstring> pastas;
    std::set<std::wstring> pastasSomenteLeitura;
    std::wstring pastaExecutavel = L"C:\\Tessel\\";
    DataHora hoje{2026, 12, 15, 0, 0, 0};
    std::vector<std::wstring> iniciados;      // command lines of started programs
    std::vector<Copia> copias;
    std::map<std::wstring, unsigned long> falhasDeCopia;  // destinations whose copy fails with this code
    std::size_t blocoDeCopia = 1 << 20;  // a copy reports its progress after each block
    std::function<void()> aoCopiar;       // what the user does while any copy runs
    wchar_t separadorDecimal = L',';
    bool privilegioNegado = false;               // the token refuses the privilege
    std::vector<std::wstring> privilegiosPedidos;  // every privilege asked for
    std::vector<unsigned> sessoesEncerradas;       // flags of every request to end the session

    std::wstring PastaDoExecutavel() override;
    bool ArquivoExiste(const std::wstring& caminho) override;
    std::unique_ptr<FonteBytes> AbrirLeitura(const std::wstring& caminho) override;
    void GravarAtomico(const std::wstring& caminho, std::string_view bytes) override;
    DataHora DataDoArquivo(const std::wstring& caminho) override;
    DataHora Hoje() override;
    std::wstring FormatarDataHora(const DataHora& quando) override;
    ResultadoCopia CopiarArquivo(const std::wstring& origem, const std::wstring& destino,
                                 bool sobrescrever, const ProgressoCopia& progresso = {}) override;
    bool IniciarPrograma(const std::wstring& linhaDeComando) override;
    wchar_t SeparadorDecimal() override { return separadorDecimal; }
    bool HabilitarPrivilegio(const std::wstring& nome) override;
    bool EncerrarSessao(unsigned flags) override;
};

}  // namespace plataforma
