// The launcher window. One big button per configured module (F1 to F7), the exit button
// below them, and update-and-launch, which refreshes a module's local copy from the
// server folder and starts it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "config/EntradasConfig.h"
#include "platform/Janelas.h"
#include "platform/Servicos.h"

inline constexpr wchar_t kAcessando[] = L"Acessando";
// The pressed button while the server folder is slow to answer.
inline constexpr wchar_t kProcurandoServidor[] = L"Procurando servidor";
inline constexpr wchar_t kMsgSemPermissao[] =
    L"Você não tem permissão para alterar as configurações da aplicação!";

// The launcher window's controls.
enum class ControleDoLancador {
    Painel,  // fills the window and holds the rest
    // One button per module slot, F1 to F7, and the key's label under each.
    BotaoModulo1, BotaoModulo2, BotaoModulo3, BotaoModulo4, BotaoModulo5, BotaoModulo6,
    BotaoModulo7,
    TeclaF1, TeclaF2, TeclaF3, TeclaF4, TeclaF5, TeclaF6, TeclaF7,
    Sair,          // "Sair", or "Logoff" with remote connection on
    Configurar,    // shown over Sair by a double click on the window
    AtualizaTela,  // a hidden label: its click refreshes
    Temporizador,  // the one-shot refresh shortly after start-up
};
// The button, or the key's label, of a module slot (1 to 7).
ControleDoLancador BotaoDoModulo(int vaga);
ControleDoLancador TeclaDoModulo(int vaga);

// The launcher window's control table.
plataforma::DefFormulario DefJanelaDoLancador();

class JanelaDoLancador {
public:
    // Builds the window from its table, shows it and refreshes it from the settings (Group
    // Policy, then config.txt).
    JanelaDoLancador(plataforma::Aplicacao& aplicacao, const plataforma::Servicos& sistema);
    ~JanelaDoLancador();
    JanelaDoLancador(const JanelaDoLancador&) = delete;
    JanelaDoLancador& operator=(const JanelaDoLancador&) = delete;

    plataforma::Formulario& Janela() { return *form_; }
    bool ConexaoRemota() const { return conexaoRemota_; }
    bool RoteadorRest() const { return roteadorRest_; }
    // The program that the module button in this slot (1 to 7) starts, as the last refresh
    // found it.
    std::wstring ProgramaDaVaga(int vaga) const { return programas_.at(vaga - 1); }

    // Empty, or one space followed by the launcher's first argument; ends every command line.
    std::wstring parametros;

    // Update-and-launch: makes the local copy of programa equal to the server's and starts
    // it; during a launch from a button the button shows the copy's progress.
    void AtualizarEIniciarModulo(const std::wstring& programa);

    // Each time the window is shown: leaves the focus on the window, then refreshes.
    void AoMostrar();
    void AoAtivar();
    // The one-shot refresh shortly after start-up, run by the window's timer.
    void AtualizarAposAbrir();
    // A double click on the window shows the "Configurar" button.
    void MostrarConfigurar();
    // F1 to F7 launch the module of that slot, when its button is shown.
    void AoPressionarTecla(int codigoTecla);
    // A module button: updates and starts the module of that slot (1 to 7).
    void LancarModulo(int vaga);
    // The bottom button: "Sair" closes the launcher, "Logoff" logs the session off.
    void SairOuEncerrarSessao();
    // "Configurar": the configuration window, behind the configuration password.
    void Configurar();
    // The refresh: rebuilds the module buttons, the switches, the size and the position.
    void AtualizarTela();

private:
    // While a launch runs, clicks, F-keys, the double click, "Configurar" and the timer's
    // refresh are ignored: the copy's repaints let them through.
    bool EmLancamento() const { return botaoEmLancamento_ != nullptr; }
    plataforma::Controle& Controle(ControleDoLancador id);

    plataforma::Aplicacao& aplicacao_;
    const plataforma::Servicos& sistema_;  // outlives the window
    std::unique_ptr<plataforma::Formulario> form_;
    bool conexaoRemota_ = false;
    bool roteadorRest_ = false;
    std::array<std::wstring, config::kBotoesModulo> programas_;
    // The button of the launch under way; while set, further launches are ignored.
    plataforma::Controle* botaoEmLancamento_ = nullptr;
};
