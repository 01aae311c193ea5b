#!/usr/bin/python3
"""A read-only pass-through file system that stalls on demand, standing in for a file server
that stops answering.

    servidor_que_para.py RAIZ PONTO CONTROLE

mounts RAIZ at PONTO. While the file CONTROLE/consultas holds a number of seconds, every
lookup (getattr) sleeps that long; while CONTROLE/leituras does, every read of an open file
does. Opens are never stalled: under Wine the wineserver opens files for every program, and a
stalled open would freeze them all.
"""
import errno
import os
import sys
import time

from fusepy import FUSE, FuseOSError, Operations


class ServidorQuePara(Operations):
    def __init__(self, raiz, controle):
        self.raiz = raiz
        self.controle = controle

    def _pausa(self, nome):
        try:
            with open(os.path.join(self.controle, nome)) as f:
                segundos = float(f.read().strip() or 0)
        except (OSError, ValueError):
            return
        time.sleep(segundos)

    def _real(self, caminho):
        return os.path.join(self.raiz, caminho.lstrip("/"))

    def getattr(self, caminho, fh=None):
        self._pausa("consultas")
        try:
            st = os.lstat(self._real(caminho))
        except OSError as erro:
            raise FuseOSError(erro.errno)
        return {k: getattr(st, k) for k in ("st_atime", "st_ctime", "st_gid", "st_mode", "st_mtime",
                                             "st_nlink", "st_size", "st_uid")}

    def readdir(self, caminho, fh):
        return [".", ".."] + os.listdir(self._real(caminho))

    def statfs(self, caminho):
        st = os.statvfs(self._real(caminho))
        return {k: getattr(st, k) for k in ("f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail",
                                             "f_ffree", "f_files", "f_flag", "f_frsize", "f_namemax")}

    def open(self, caminho, flags):
        if flags & (os.O_WRONLY | os.O_RDWR):
            raise FuseOSError(errno.EROFS)
        return os.open(self._real(caminho), os.O_RDONLY)

    def read(self, caminho, tamanho, posicao, fh):
        self._pausa("leituras")
        # Reads of one open file come on several threads at once (the kernel reads ahead): a
        # seek and a read of the shared offset would hand one the other's bytes.
        return os.pread(fh, tamanho, posicao)

    def release(self, caminho, fh):
        os.close(fh)


if __name__ == "__main__":
    raiz, ponto, controle = sys.argv[1:4]
    FUSE(ServidorQuePara(raiz, controle), ponto, foreground=True, nothreads=False, ro=True,
         entry_timeout=0, attr_timeout=0, negative_timeout=0)
