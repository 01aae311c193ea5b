/*
 * Starts child programs, each in a process group of its own, and collects their exit codes.
 * Executar runs one to its end, with pipes for input, output and errors; Processo leaves one
 * running with its output in a file. Substituir does the child's half after both forks, and
 * MatarGrupo ends a group that ran out of time. In Processo, codigo_ is filled once the child has
 * been reaped, and from then on its pid is not used again.
 */
#include "apoio/Processo.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

using Relogio = std::chrono::steady_clock;

// A program ended by a signal has no exit status and gives -1.
int CodigoDeSaida(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return -1;
}

// In the child after fork: own process group, folder, environment, then exec. Never returns.
[[noreturn]] void Substituir(const std::vector<std::string>& argv,
                             const std::filesystem::path& pasta, const Variaveis& variaveis) {
    // Parent and child both make this call, so the group exists whichever of them runs first.
    setpgid(0, 0);
    // _exit skips the exit handlers and stdio buffers copied from the test process. As in a shell,
    // 126 and 127 tell a failure before the program ran, here a bad folder and a failed exec.
    if (!pasta.empty() && chdir(pasta.c_str()) != 0) _exit(126);
    // A variable without a value is removed from the child's environment.
    for (const auto& [nome, valor] : variaveis) {
        if (valor)
            setenv(nome.c_str(), valor->c_str(), 1);
        else
            unsetenv(nome.c_str());
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

void MatarGrupo(pid_t pid) {
    // The negative number addresses the whole group, so programs the child started die too; the
    // second call reaches the child itself if the group was not made.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
}

}  // namespace

Resultado Executar(const std::vector<std::string>& argv, milliseconds limite,
                   const std::filesystem::path& pasta, const Variaveis& variaveis,
                   const std::string& entrada) {
    int saida[2], erros[2], alimentacao[2];
    // Close-on-exec keeps the pipe ends out of the new program. The copies dup2 puts on 0, 1 and 2
    // do not carry the flag and stay open.
    if (pipe2(saida, O_CLOEXEC) != 0 || pipe2(erros, O_CLOEXEC) != 0 ||
        pipe2(alimentacao, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    // Small inputs only: the pipe holds them whole before the child reads.
    if (entrada.size() > 4096) throw std::invalid_argument("input too long for the pipe");
    if (!entrada.empty() &&
        write(alimentacao[1], entrada.data(), entrada.size()) != static_cast<ssize_t>(entrada.size()))
        throw std::runtime_error("write: " + std::string(std::strerror(errno)));
    // With the write end closed before the fork, the child meets end of file right after the
    // input, or at once if there is none.
    close(alimentacao[1]);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    if (pid == 0) {
        dup2(alimentacao[0], 0);
        dup2(saida[1], 1);
        dup2(erros[1], 2);
        Substituir(argv, pasta, variaveis);
    }
    setpgid(pid, pid);
    close(alimentacao[0]);
    // While the parent held a write end, its own read end would never report end of file.
    close(saida[1]);
    close(erros[1]);

    Resultado r;
    const auto prazo = Relogio::now() + limite;
    pollfd fds[2] = {{saida[0], POLLIN, 0}, {erros[0], POLLIN, 0}};
    std::string* destinos[2] = {&r.saida, &r.erros};
    // Reads until the program has ended and its pipes are drained; a grandchild that keeps
    // the pipes open (a wineserver started on demand) must not hold us up.
    bool terminou = false;
    int status = 0;
    for (;;) {
        if (!terminou && waitpid(pid, &status, WNOHANG) == pid) terminou = true;
        // The 20 ms wait lets waitpid and the deadline be checked regularly; once the program has
        // ended, only what is already there is collected.
        int prontos = poll(fds, 2, terminou ? 0 : 20);
        bool leuAlgo = false;
        for (int i = 0; i < 2 && prontos > 0; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                destinos[i]->append(buf, static_cast<std::size_t>(n));
                leuAlgo = true;
            } else {
                close(fds[i].fd);
                // poll skips negative descriptors.
                fds[i].fd = -1;
            }
        }
        // Each round takes up to 4096 bytes per pipe, so 10000 bytes left at the end take three
        // rounds, and a fourth that reads nothing ends the loop.
        if (terminou && !leuAlgo) break;
        if (!terminou && Relogio::now() >= prazo) {
            r.estourouTempo = true;
            MatarGrupo(pid);
            waitpid(pid, &status, 0);
            break;
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    r.codigo = r.estourouTempo ? -1 : CodigoDeSaida(status);
    return r;
}

Processo::Processo(const std::vector<std::string>& argv, const std::filesystem::path& pasta,
                   const Variaveis& variaveis, const std::filesystem::path& arquivoSaida) {
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    if (pid_ == 0) {
        int nulo = open("/dev/null", O_RDONLY);
        // Both streams share this one appending descriptor. If the file cannot be opened, the
        // child keeps the output of the test process.
        int log = open(arquivoSaida.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(nulo, 0);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        Substituir(argv, pasta, variaveis);
    }
    setpgid(pid_, pid_);
}

Processo::~Processo() {
    if (Rodando()) Matar();
}

bool Processo::Rodando() {
    // Once reaped, the pid may belong to another process, so it must not be waited for or killed
    // again; Matar has the same guard.
    if (codigo_ || pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        codigo_ = CodigoDeSaida(status);
        return false;
    }
    return true;
}

std::optional<int> Processo::Esperar(milliseconds limite) {
    const auto prazo = Relogio::now() + limite;
    while (Rodando()) {
        if (Relogio::now() >= prazo) {
            Matar();
            // An empty result means a timeout, which keeps it apart from any exit code.
            return std::nullopt;
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
    return codigo_;
}

void Processo::Matar() {
    if (codigo_ || pid_ <= 0) return;
    MatarGrupo(pid_);
    int status = 0;
    // The blocking wait reaps the killed child, so no zombie stays behind.
    waitpid(pid_, &status, 0);
    codigo_ = -1;
}

std::vector<std::string> ComWine(const std::filesystem::path& exe,
                                 const std::vector<std::string>& argumentos) {
    // execvp finds "wine" through PATH.
    std::vector<std::string> argv{"wine", exe.string()};
    argv.insert(argv.end(), argumentos.begin(), argumentos.end());
    return argv;
}

}  // namespace e2e
