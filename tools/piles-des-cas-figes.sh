#!/usr/bin/env bash
# Veille d'un passage des tests : un programme des essais qui tourne depuis plus
# de <seuil> secondes (le délai de ctest le tuera bientôt sans rien dire de
# l'endroit) voit ses fils, leurs piles et les verrous du moteur embarqué
# écrits sur la sortie d'erreur, une seule fois, pour trois programmes au plus.
#   tools/piles-des-cas-figes.sh <dossier de construction> <seuil en secondes>
# S'arrête seule quand son parent s'en va.
set -u
construction=$(cd -- "$1" && pwd -P)
seuil=$2
parent=$PPID
declare -A vus=()
dits=0

verrous() {
    local d
    for d in /tmp/firebird "${TMPDIR:-/tmp}/ZovRivura-verrous"; do
        if [[ -d $d ]]; then
            echo "--- verrous du moteur embarqué : $d"
            find "$d" -maxdepth 1 -type f -printf '%TH:%TM %u %m %s %f\n' 2>&1 | head -40
        fi
    done
}

# Its sleep goes with it: nothing keeps the run's output open once it ends.
attente=
trap 'if [[ -n $attente ]]; then kill "$attente" 2>/dev/null; fi; exit 0' TERM
while kill -0 "$parent" 2>/dev/null && ((dits < 3)); do
    sleep 20 &
    attente=$!
    wait "$attente"
    attente=
    while read -r pid duree; do
        [[ -n ${vus[$pid]:-} ]] && continue
        exe=$(readlink -- "/proc/$pid/exe" 2>/dev/null) || continue
        [[ $exe == "$construction"/* ]] || continue
        vus[$pid]=1
        dits=$((dits + 1))
        {
            echo "=== piles-des-cas-figes : $pid tourne depuis $duree s : $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | cut -c1-300)"
            ps -o pid,ppid,stat,etimes,wchan:20,args --ppid "$pid" -p "$pid" 2>/dev/null | cut -c1-200
            if command -v gdb >/dev/null 2>&1; then
                timeout 60 gdb -p "$pid" -batch -nx -ex "set pagination off" -ex "thread apply all bt 14" 2>/dev/null |
                    grep -E '^(Thread|#)' | cut -c1-220 | head -150
            fi
            verrous
            echo "=== fin de $pid"
        } >&2
        ((dits < 3)) || break
    done < <(ps -eo pid=,etimes= | awk -v s="$seuil" '$2 > s { print $1, $2 }')
done
