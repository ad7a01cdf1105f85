#!/usr/bin/env bash
# clang-tidy sur les unités changées depuis la dernière version livrée (son
# étiquette, hors celle du commit même), les changements non validés
# compris, avec les vérifications de .clang-tidy et les commandes de la
# construction (compile_commands.json). Un fichier compilé par lots (du
# programme ou des tests) s'analyse seul, avec la commande de son lot : ce
# qu'il oublie d'inclure, un voisin du lot ne le lui donne pas. Une remarque
# fait échouer l'analyse.
#   analyse-tidy.sh [dossier de construction]        (build par défaut)
# Les options que seul GCC connaît (son entête précompilé, qu'il est seul à
# lire, et l'avertissement qui va avec) sont retirées pour clang-tidy seul,
# dans une copie de la base des commandes : la construction n'en voit rien.
set -euo pipefail
cd "$(dirname -- "${BASH_SOURCE[0]}")/.."
construction=$(realpath -- "${1:-build}")
if ! command -v clang-tidy-14 >/dev/null 2>&1; then
    echo "analyse-tidy : clang-tidy-14 manque (apt-get install clang-tidy-14)." >&2
    exit 1
fi
if [ ! -f "$construction/compile_commands.json" ]; then
    echo "analyse-tidy : $construction/compile_commands.json manque : construisez d'abord (tools/preparer.sh)." >&2
    exit 1
fi
# Sur le commit qui livre, son étiquette est la sienne : la base est alors la
# livraison précédente, pour que la version livrée soit analysée.
exclues=()
for etiquette in $(git tag --points-at HEAD); do
    exclues+=(--exclude "$etiquette")
done
if ! base=$(git describe --tags --abbrev=0 "${exclues[@]}" 2>/dev/null); then
    echo "analyse-tidy : aucune étiquette de version dans ce clone, rien à comparer : pas d'analyse."
    exit 0
fi
copie=$(mktemp -d)
trap 'rm -rf -- "$copie"' EXIT
# D'abord une unité plantée des fautes que cet arbre a déjà eues (une valeur
# lue après son déplacement, une fonction qui s'appelle sans fin) : manquée,
# c'est la configuration qui échoue.
cat >"$copie/plante.cpp" <<'CPP'
#include <string>
#include <utility>
std::string Rogner(const std::string& t) { return Rogner(t); }
std::size_t Deplace(std::string s)
{
    std::string autre = std::move(s);
    return s.size() + autre.size();
}
CPP
clang-tidy-14 --quiet --config-file=.clang-tidy "$copie/plante.cpp" -- -std=c++20 >"$copie/plante" 2>&1 || true
for attendue in bugprone-use-after-move clang-diagnostic-infinite-recursion; do
    if ! grep -q "\[$attendue" "$copie/plante"; then
        echo "analyse-tidy : la vérification $attendue ne voit pas sa faute plantée ; .clang-tidy est à revoir." >&2
        cat "$copie/plante" >&2
        exit 1
    fi
done
{
    git diff --name-only --diff-filter=d "$base" -- '*.cpp'
    git ls-files --others --exclude-standard -- '*.cpp'
} | sort -u >"$copie/changes"
/usr/bin/python3 - "$construction/compile_commands.json" "$copie" "$PWD" <<'PY'
import json, os, shlex, sys
base, copie, racine = sys.argv[1], sys.argv[2], sys.argv[3]
commandes = json.load(open(base))
changes = {os.path.join(racine, l.strip()) for l in open(os.path.join(copie, "changes")) if l.strip()}
garde, unites = [], set()
for c in commandes:
    mots = shlex.split(c["command"]) if "command" in c else list(c["arguments"])
    if "-x" in mots:  # une entrée qui fait un entête précompilé
        continue
    propres, saute = [], False
    for i, m in enumerate(mots):
        if saute:
            saute = False
        elif m == "-include" and i + 1 < len(mots) and mots[i + 1].endswith("cmake_pch.hxx"):
            saute = True
        elif m != "-Winvalid-pch":
            propres.append(m)
    garde.append({"directory": c["directory"], "file": c["file"], "arguments": propres})
    fichier = c["file"]
    if fichier in changes:
        unites.add(fichier)
    elif "/Unity/" in fichier and os.path.exists(fichier):
        dedans = open(fichier, encoding="utf-8").read()
        fs = sorted(f for f in changes if '"%s"' % f in dedans)
        for f in fs:
            # Alone, with its batch's command: what it forgets to include,
            # a neighbour of the batch would give it.
            seule = [f if m == fichier else m for m in propres]
            garde.append({"directory": c["directory"], "file": f, "arguments": seule})
            unites.add(f)
json.dump(garde, open(os.path.join(copie, "compile_commands.json"), "w"))
open(os.path.join(copie, "unites"), "w").write("".join(f"{u}\n" for u in sorted(unites)))
n = sum(1 for l in open(os.path.join(copie, "changes")) if l.strip())
open(os.path.join(copie, "compte"), "w").write(f"{n} {len(unites)}\n")
PY
read -r n u <"$copie/compte"
echo "analyse-tidy : $n fichiers changés depuis $base, en $u unités d'analyse."
[ "$u" -gt 0 ] || exit 0
# Un clang-tidy par unité, autant à la fois que nproc le permet ; les
# remarques de tous, puis le verdict.
if ! xargs -a "$copie/unites" -d '\n' -P "$(nproc)" -n 1 clang-tidy-14 --quiet -p "$copie" >"$copie/sortie" 2>&1; then
    grep -v '^[0-9]* warnings\? generated\.$\|^Suppressed \|^Use -header-filter\|^[0-9]* warnings\? and [0-9]* errors\? generated\.$\|^Error while processing ' "$copie/sortie" >&2 || true
    echo "analyse-tidy : clang-tidy fait des remarques (ci-dessus)." >&2
    exit 1
fi
echo "analyse-tidy : aucune remarque."
