// The process's environment as tests set it.
#pragma once

#include <map>
#include <string>

#include "platform/Ambiente.h"
#include "platform/headless/MenorSemCaixa.h"

namespace plataforma {

class AmbienteMemoria : public Ambiente {
public:
    // Environment variables by name, compared without regard to case as Windows does.
    std::map<std::wstring, std::wstring, MenorSemCaixa> variaveis;
    // What the user cannot set: the token's account, its profile, the machine's environment.
    std::wstring nomeDoUsuario = L"ana", pastaDoPerfil = L"C:\\Users\\ana";
    std::map<std::wstring, std::wstring, MenorSemCaixa> variaveisDaMaquina;
    wchar_t separadorDecimal = L',';

    std::wstring ExpandirVariaveis(const std::wstring& texto) override;
    std::wstring NomeDoUsuario() override { return nomeDoUsuario; }
    std::wstring PastaDoPerfil() override { return pastaDoPerfil; }
    std::wstring VariavelDaMaquina(const std::wstring& nome) override;
    wchar_t SeparadorDecimal() override { return separadorDecimal; }
};

}  // namespace plataforma
