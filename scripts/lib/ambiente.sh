# shellcheck shell=bash disable=SC2164  # cd fails loudly: the scripts run under set -e
# Shared set-up for the scripts (sourced, not run).
#
# One shell policy for every script: `set -euo pipefail` at its top, so a command that fails
# stops the script with that command's status, an unset variable is an error, and so is a
# failure anywhere in a pipeline. A failure that is expected and harmless says so where it
# happens (`|| true`, or a test in `if`); a command whose own message would not explain its
# failure is checked and explained (`|| { zp_log ...; return 1; }`). The functions below are
# called as plain commands, never under `if`, `&&` or `||`: bash ignores `set -e` inside a
# function called that way, and a failing step would go on.
#
#   zp_instalar_pacotes [extra packages...]   apt-get only what is missing
#   zp_compilar [-D... for the native build]  configure and build both presets
#   zp_compilar_windows TARGET...             configure the Windows preset, build only those
#   zp_iniciar_xvfb                           own Xvfb on a free display, exports DISPLAY
#   zp_iniciar_wine                           private prefix in build/, persistent wineserver
#   zp_encerrar                               stops only what this shell started (set as trap)

# A script that forgot the policy stops here rather than half-following it.
if [[ $- != *e* || $- != *u* ]] || ! shopt -qo pipefail; then
    printf '== %s: set -euo pipefail before sourcing scripts/lib/ambiente.sh\n' "$0" >&2
    exit 1
fi

ZP_RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
ZP_BUILD="$ZP_RAIZ/build"
ZP_PACOTES=(cmake ninja-build g++ googletest libgtest-dev libssl-dev wine wine64 fonts-wine
            g++-mingw-w64-x86-64-posix xvfb xdotool imagemagick x11-utils wixl msitools
            osslsigncode openssl zip unzip git python3 libxml2-utils
            fuse3 python3-fusepy)

# Wine and the tools see UTF-8 file names and arguments; Wine's ANSI code page stays 1252.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

zp_log() { printf '== %s\n' "$*" >&2; }

zp_instalar_pacotes() {
    local faltam=() p
    for p in "${ZP_PACOTES[@]}" "$@"; do
        case "$(dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null || true)" in
            *'install ok installed'*) ;;
            *) faltam+=("$p") ;;
        esac
    done
    if [ ${#faltam[@]} -eq 0 ]; then return 0; fi
    zp_log "installing: ${faltam[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q </dev/null
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${faltam[@]}" </dev/null
}

# Builds the Windows side first: the native e2e tests need its bin folder.
zp_compilar() {
    cd "$ZP_RAIZ"
    zp_log "building: windows"
    cmake --preset windows >/dev/null
    cmake --build --preset windows
    zp_log "building: native"
    cmake --preset nativo -DZARPAR_WINDOWS_BIN="$ZP_BUILD/windows/bin" "$@" >/dev/null
    cmake --build --preset nativo
}

zp_compilar_windows() {
    cd "$ZP_RAIZ"
    zp_log "building: $*"
    cmake --preset windows >/dev/null
    cmake --build --preset windows --target "$@"
}

zp_iniciar_xvfb() {
    local fifo="$ZP_BUILD/.xvfb-fd.$$" numero=""
    mkdir -p "$ZP_BUILD"
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null \
        >"$ZP_BUILD/xvfb.log" 2>&1 &
    ZP_XVFB_PID=$!
    read -r -t 30 numero <"$fifo" || true  # checked below
    rm -f "$fifo"
    if [ -z "$numero" ]; then
        zp_log "Xvfb did not start (see $ZP_BUILD/xvfb.log)"
        return 1
    fi
    export DISPLAY=":$numero"
    zp_log "Xvfb on $DISPLAY"
}

# The run's private prefix, build/wine, in steps: each of the functions below does one.
zp_iniciar_wine() {
    export WINEPREFIX="$ZP_BUILD/wine" WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    zp_travar_prefixo
    ZP_WINE_INICIADO=1
    # A server left over from an interrupted run may point at a display that is gone.
    if wineserver -k 2>/dev/null; then wineserver -w 2>/dev/null || true; fi
    zp_criar_prefixo
    zp_instalar_fontes
    wineserver -p </dev/null
    zp_definir_registro
    zp_segurar_area_de_trabalho
}

# The prefix serves one run at a time: a second run on the same build tree waits here. The
# lock is held by a process of its own (flock -o), not by this shell, so that no child of
# ours, however long it lives (the persistent wineserver, Xvfb, the desktop holder, a test's
# stray process), can inherit it and keep the next run waiting. That process says "held"
# once it has the lock, and ends with this shell (tail --pid), however this shell ends;
# zp_encerrar ends it at once.
zp_travar_prefixo() {
    local arquivo="$ZP_BUILD/wine.trava" estado="" canal
    mkdir -p "$ZP_BUILD"
    # shellcheck disable=SC2016  # $1 is the inner shell's
    exec {canal}< <(exec flock -o "$arquivo" \
        sh -c 'echo held; exec tail --pid="$1" -f /dev/null >/dev/null' sh "$$" \
        </dev/null 2>/dev/null)
    ZP_TRAVA_PID=$!
    if ! read -r -t 2 -u "$canal" estado; then
        zp_log "another run uses $ZP_BUILD/wine; waiting"
        read -r -u "$canal" estado || true  # checked below
    fi
    exec {canal}<&-
    if [ "$estado" != held ]; then
        zp_log "could not lock $arquivo"
        return 1
    fi
}

zp_criar_prefixo() {
    if [ -f "$WINEPREFIX/system.reg" ]; then return 0; fi
    zp_log "creating the Wine prefix in $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    wineboot -i </dev/null >"$ZP_BUILD/wineboot.log" 2>&1 ||
        { zp_log "wineboot failed (see $ZP_BUILD/wineboot.log)"; return 1; }
    # The server that wineboot started outlives it for a moment; the persistent one started
    # next cannot start while it runs.
    wineserver -w
}

# This Wine does not read fonts-wine's folder: copy MS Sans Serif, Marlett and Symbol into the
# prefix, or everything falls back to DejaVu. Not Tahoma: Wine's own draws its bold exactly
# like its regular weight, while the fallback for Tahoma shows bold as bold.
zp_instalar_fontes() {
    local fontes="$WINEPREFIX/drive_c/windows/Fonts" fonte
    for fonte in /usr/share/wine/fonts/*.ttf; do
        case "${fonte##*/}" in tahoma*) continue ;; esac
        if [ ! -e "$fontes/${fonte##*/}" ]; then cp "$fonte" "$fontes/"; fi
    done
    rm -f "$fontes"/tahoma*.ttf
}

# On our own Xvfb there is no window manager, and for managed windows Wine waits 2 s for one
# whenever a window is hidden or destroyed: leave the windows unmanaged there (Wine then draws
# the frames itself). On the user's display the window manager keeps them. A mark in the
# prefix saves starting Wine's reg when the value is already right.
zp_definir_registro() {
    local gerenciadas=Y marca="$WINEPREFIX/.janelas-gerenciadas"
    if [ -n "${ZP_XVFB_PID:-}" ]; then gerenciadas=N; fi
    if [ -f "$marca" ] && [ "$(cat "$marca")" = "$gerenciadas" ]; then return 0; fi
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$gerenciadas" /f \
        </dev/null >/dev/null 2>&1 ||
        { zp_log "could not set Managed=$gerenciadas in the prefix's registry"; return 1; }
    echo "$gerenciadas" >"$marca"
}

# Holds the desktop for the whole run, so Wine's desktop process is started here with our
# output files rather than by the first test, whose output pipe it would keep open. Without
# the inspector (a partial build) a trivial program starts the desktop instead.
zp_segurar_area_de_trabalho() {
    local inspetor="$ZP_BUILD/windows/bin/Inspetor.exe" aviso="$ZP_BUILD/segurador.txt"
    if [ ! -f "$inspetor" ]; then
        wine cmd /c exit </dev/null >/dev/null 2>&1
        return 0
    fi
    rm -f "$aviso"
    wine "$inspetor" segurar </dev/null >"$aviso" 2>&1 &
    ZP_SEGURADOR_PID=$!
    for _ in $(seq 300); do
        if grep -q segurando "$aviso" 2>/dev/null; then return 0; fi
        sleep 0.1
    done
    zp_log "the desktop holder did not say it holds the desktop (see $aviso); going on"
}

# Runs as the EXIT trap, after the script's status is set: every step tolerates what is
# already gone, since a failure here would replace that status.
zp_encerrar() {
    if [ -n "${ZP_WINE_INICIADO:-}" ]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
        if [ -n "${ZP_SEGURADOR_PID:-}" ]; then wait "$ZP_SEGURADOR_PID" 2>/dev/null || true; fi
        ZP_WINE_INICIADO='' ZP_SEGURADOR_PID=''
    fi
    if [ -n "${ZP_TRAVA_PID:-}" ]; then
        kill "$ZP_TRAVA_PID" 2>/dev/null || true
        ZP_TRAVA_PID=''
    fi
    if [ -n "${ZP_XVFB_PID:-}" ]; then
        kill "$ZP_XVFB_PID" 2>/dev/null || true
        wait "$ZP_XVFB_PID" 2>/dev/null || true
        ZP_XVFB_PID=''
    fi
}
