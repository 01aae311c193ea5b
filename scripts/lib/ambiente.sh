# Shared set-up for scripts/test, scripts/demo and scripts/bench (sourced, not run).
#
#   zp_instalar_pacotes [extra packages...]   apt-get only what is missing
#   zp_compilar [-D... for the native build]  configure and build both presets
#   zp_compilar_windows TARGET...             configure the Windows preset, build only those
#   zp_iniciar_xvfb                           own Xvfb on a free display, exports DISPLAY
#   zp_iniciar_wine                           private prefix in build/, persistent wineserver
#   zp_encerrar                               stops only what this shell started (set as trap)

ZP_RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
ZP_BUILD="$ZP_RAIZ/build"
ZP_PACOTES=(cmake ninja-build g++ googletest libgtest-dev libssl-dev wine wine64 fonts-wine
            g++-mingw-w64-x86-64-posix xvfb xdotool imagemagick x11-utils wixl msitools
            osslsigncode openssl zip unzip git python3)

# Wine and the tools see UTF-8 file names and arguments; Wine's ANSI code page stays 1252.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

zp_log() { printf '== %s\n' "$*" >&2; }

zp_instalar_pacotes() {
    local faltam=() p
    for p in "${ZP_PACOTES[@]}" "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' ||
            faltam+=("$p")
    done
    [ ${#faltam[@]} -eq 0 ] && return 0
    zp_log "installing: ${faltam[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q </dev/null
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${faltam[@]}" </dev/null
}

# Builds the Windows side first: the native e2e tests need its bin folder.
zp_compilar() {
    cd "$ZP_RAIZ" || return 1
    zp_log "building: windows"
    cmake --preset windows >/dev/null && cmake --build --preset windows || return 1
    zp_log "building: native"
    cmake --preset nativo -DZARPAR_WINDOWS_BIN="$ZP_BUILD/windows/bin" "$@" >/dev/null &&
        cmake --build --preset nativo
}

zp_compilar_windows() {
    cd "$ZP_RAIZ" || return 1
    zp_log "building: $*"
    cmake --preset windows >/dev/null && cmake --build --preset windows --target "$@"
}

zp_iniciar_xvfb() {
    local fifo="$ZP_BUILD/.xvfb-fd.$$" numero=""
    mkdir -p "$ZP_BUILD"
    rm -f "$fifo" && mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null \
        >"$ZP_BUILD/xvfb.log" 2>&1 9>&- &
    ZP_XVFB_PID=$!
    read -r -t 30 numero <"$fifo"
    rm -f "$fifo"
    if [ -z "$numero" ]; then
        zp_log "Xvfb did not start (see $ZP_BUILD/xvfb.log)"
        return 1
    fi
    export DISPLAY=":$numero"
    zp_log "Xvfb on $DISPLAY"
}

# The prefix serves one run at a time: a second run on the same build tree waits here.
# fd 9 holds the lock; long-lived children get it closed (9>&-) so it ends with this shell.
zp_travar_prefixo() {
    mkdir -p "$ZP_BUILD"
    exec 9>"$ZP_BUILD/wine.trava"
    if ! flock -n 9; then
        zp_log "another run uses $ZP_BUILD/wine; waiting"
        flock 9
    fi
}

zp_iniciar_wine() {
    export WINEPREFIX="$ZP_BUILD/wine" WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    zp_travar_prefixo
    # A server left over from an interrupted run may point at a display that is gone.
    wineserver -k 2>/dev/null && wineserver -w 2>/dev/null
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        zp_log "creating the Wine prefix in $WINEPREFIX"
        rm -rf "$WINEPREFIX"
        wineboot -i </dev/null >"$ZP_BUILD/wineboot.log" 2>&1 9>&- || return 1
    fi
    # This Wine does not read fonts-wine's folder: copy MS Sans Serif, Marlett and Symbol into
    # the prefix, or everything falls back to DejaVu. Not Tahoma: Wine's own draws its bold
    # exactly like its regular weight, while the fallback for Tahoma shows bold as bold.
    local fontes="$WINEPREFIX/drive_c/windows/Fonts" fonte
    for fonte in /usr/share/wine/fonts/*.ttf; do
        case "${fonte##*/}" in tahoma*) continue ;; esac
        cp -n "$fonte" "$fontes/" 2>/dev/null
    done
    rm -f "$fontes"/tahoma*.ttf
    wineserver -p </dev/null 9>&-
    ZP_WINE_INICIADO=1
    # On our own Xvfb there is no window manager, and for managed windows Wine waits 2 s for
    # one whenever a window is hidden or destroyed: leave the windows unmanaged there (Wine
    # then draws the frames itself). On the user's display the window manager keeps them.
    local gerenciadas=Y marca="$WINEPREFIX/.janelas-gerenciadas"
    [ -n "${ZP_XVFB_PID:-}" ] && gerenciadas=N
    if [ "$(cat "$marca" 2>/dev/null)" != "$gerenciadas" ]; then
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$gerenciadas" \
            /f </dev/null >/dev/null 2>&1 9>&- && echo "$gerenciadas" >"$marca"
    fi
    # Hold the desktop for the whole run, so Wine's desktop process is started here with our
    # output files rather than by the first test, whose output pipe it would keep open.
    local inspetor="$ZP_BUILD/windows/bin/Inspetor.exe" aviso="$ZP_BUILD/segurador.txt" i
    if [ -f "$inspetor" ]; then
        rm -f "$aviso"
        wine "$inspetor" segurar </dev/null >"$aviso" 2>&1 9>&- &
        ZP_SEGURADOR_PID=$!
        for i in $(seq 300); do
            grep -q segurando "$aviso" 2>/dev/null && break
            sleep 0.1
        done
    else
        wine cmd /c exit </dev/null >/dev/null 2>&1 9>&-
    fi
}

zp_encerrar() {
    if [ -n "${ZP_WINE_INICIADO:-}" ]; then
        wineserver -k 2>/dev/null
        wineserver -w 2>/dev/null
        [ -n "${ZP_SEGURADOR_PID:-}" ] && wait "$ZP_SEGURADOR_PID" 2>/dev/null
        ZP_WINE_INICIADO= ZP_SEGURADOR_PID=
        exec 9>&-
    fi
    if [ -n "${ZP_XVFB_PID:-}" ]; then
        kill "$ZP_XVFB_PID" 2>/dev/null && wait "$ZP_XVFB_PID" 2>/dev/null
        ZP_XVFB_PID=
    fi
}
