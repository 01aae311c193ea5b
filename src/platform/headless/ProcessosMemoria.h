// The running program and the programs it starts, in memory: a start is recorded, and the
// programs are files of the in-memory file system.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Processos.h"
#include "platform/headless/ArquivosMemoria.h"

namespace plataforma {

class ProcessosMemoria : public Processos {
public:
    // The programs started and held lie in this file system.
    explicit ProcessosMemoria(ArquivosMemoria& arquivos) : arquivos_(arquivos) {}
    ProcessosMemoria(const ProcessosMemoria&) = delete;
    ProcessosMemoria& operator=(const ProcessosMemoria&) = delete;

    std::wstring pastaExecutavel = L"C:\\Tessel\\";
    std::wstring nomeDoExecutavel = L"Zarpar.exe";
    std::vector<std::wstring> iniciados;      // command lines of every start asked for
    // What other processes do as a program is started, given its command line.
    std::function<void(const std::wstring&)> aoIniciar;
    bool avisosDoSistemaCalados = false;      // CalarAvisosDoSistema was called

    std::wstring PastaDoExecutavel() override { return pastaExecutavel; }
    std::wstring CaminhoDoExecutavel() override { return pastaExecutavel + nomeDoExecutavel; }
    // A program that is not there (the first word, quoted or not) is not started.
    Falha IniciarPrograma(const std::wstring& linhaDeComando) override;
    // A held file can be read (and started) but neither replaced nor set aside.
    std::unique_ptr<ProgramaRetido> ReterPrograma(const std::wstring& caminho) override {
        return arquivos_.Reter(caminho);
    }
    void CalarAvisosDoSistema() override { avisosDoSistemaCalados = true; }

protected:
    ArquivosMemoria& arquivos_;
};

}  // namespace plataforma
