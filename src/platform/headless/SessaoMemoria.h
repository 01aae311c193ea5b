// The session and its account's rights, as tests set them; what was asked of them is kept.
#pragma once

#include <string>
#include <vector>

#include "platform/Sessao.h"

namespace plataforma {

class SessaoMemoria : public Sessao {
public:
    bool sessaoDeRede = false;  // the process runs in a network logon
    // The process runs elevated or as the system, as the night task and every process under
    // Wine do: the user's own files then count as an administrator's.
    bool comDireitosDeAdministrador = true;
    bool privilegioNegado = false;                 // the token refuses the privilege
    std::vector<std::wstring> privilegiosPedidos;  // every privilege asked for
    int sessoesEncerradas = 0;                     // requests to log the session off

    bool SessaoDeRede() override { return sessaoDeRede; }
    bool ComDireitosDeAdministrador() override { return comDireitosDeAdministrador; }
    bool HabilitarPrivilegio(const std::wstring& nome) override {
        privilegiosPedidos.push_back(nome);
        return !privilegioNegado;
    }
    bool EncerrarSessao() override {
        ++sessoesEncerradas;
        return true;
    }
};

}  // namespace plataforma
