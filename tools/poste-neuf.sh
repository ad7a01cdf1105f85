#!/usr/bin/env bash
# Le paquet sur une machine neuve, comme un garage l'installe : une racine
# Debian 12 tirée par debootstrap du miroir que ce poste a configuré (main
# seul), le paquet installé par apt-get (ses dépendances de Debian seules,
# recommandations comprises), deux utilisateurs mis dans le groupe comme le dit
# le README, sous le masque de fichiers de Debian (022) ; l'un crée un dossier
# (zov-creer-dossier), l'autre l'ouvre (ZovRivura verifier-connexion), puis
# l'ouvre encore pendant que le programme du premier le tient ouvert (le
# dossier des verrous du poste au groupe) ; la fenêtre de connexion de chacun,
# dessinée sous Xvfb et photographiée, avec les polices que le paquet a tirées
# (ses icônes ne sont pas des boîtes vides).
#   tools/poste-neuf.sh [paquet.deb]   par défaut le dernier build/paquet/zovrivura_<version>*_<architecture>.deb
#                                      (la version livrée, ou un aperçu <version>~pre…)
#   tools/poste-neuf.sh --depuis ANCIEN.deb [paquet.deb]
#                                      la montée de version d'un garage : le paquet d'une version
#                                      précédente installé par apt-get, le dossier d'exemple de marie
#                                      fait par ses programmes sous le masque 022 puis laissé aux droits
#                                      qu'une version plus ancienne donnait (dossier 2755, base et
#                                      marqueur 0640), ce paquet installé par-dessus par apt-get, paul
#                                      qui ouvre et met à niveau le dossier, chaque ligne gardée, le
#                                      niveau au-dessus de celui de la version précédente, le programme
#                                      de celle-ci (gardé à part) qui refuse le dossier ; puis l'écran
#                                      « Mise à jour du logiciel » qui récupère et installe la version
#                                      suivante (ce paquet renuméroté et signé) par le vrai pkexec,
#                                      refusée par une règle de polkit pour le groupe, sans agent
#                                      d'authentification (la phrase qui le dit et la commande de
#                                      l'administrateur), puis accordée ; l'écran sous icewm, les
#                                      phrases de la fin lues dans son journal par l'accessibilité ;
#                                      enfin apt-get remove et apt-get purge
#   ZOV_RACINE_NEUVE=/chemin           la racine gardée à la fin (sinon effacée)
#   ZOV_MIROIR=http://…/debian         un autre miroir que celui du poste
#   ZOV_CACHE_PAQUETS=/chemin          les paquets de debootstrap gardés d'une fois sur l'autre
#                                      (par défaut /var/cache/zovrivura-poste-neuf)
# En root ; plusieurs minutes (debootstrap) : hors de .ci/run. Les photographies
# (connexion-marie.png, connexion-paul.png) et le compte rendu restent dans le
# dossier de travail affiché.
# Code 0 quand chaque étape a réussi, 1 sinon.
set -uo pipefail

racine_sources=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
depuis=""
if [[ ${1:-} == --depuis ]]; then
    depuis=${2:-}
    shift 2 || true
fi
version=$(sed -n 's/^project(ZovRivura VERSION \([0-9.]*\).*/\1/p' "$racine_sources/CMakeLists.txt")
architecture=$(dpkg --print-architecture)
paquet=${1:-$(ls -t -- "$racine_sources"/build/paquet/zovrivura_"${version}"*_"${architecture}".deb 2>/dev/null | head -1)}
paquet=${paquet:-$racine_sources/build/paquet/zovrivura_${version}_${architecture}.deb}
cache=${ZOV_CACHE_PAQUETS:-/var/cache/zovrivura-poste-neuf}

arret() {
    printf 'poste-neuf : %s\n' "$1" >&2
    exit 1
}
((EUID == 0)) || arret "à lancer en root (debootstrap, chroot, comptes de la racine)."
for outil in debootstrap chroot mount openssl; do
    command -v "$outil" >/dev/null || arret "l'outil $outil manque (tools/preparer.sh installe debootstrap)."
done
[[ -f $paquet ]] || arret "le paquet $paquet manque (tools/paquet.sh le fait)."
paquet=$(realpath -- "$paquet")
if [[ -n $depuis ]]; then
    [[ -f $depuis ]] || arret "le paquet de la version précédente $depuis manque."
    depuis=$(realpath -- "$depuis")
fi

# Le miroir de Debian que ce poste a configuré : sources au format deb822, sinon sources.list.
miroir=${ZOV_MIROIR:-}
if [[ -z $miroir ]]; then
    miroir=$(awk '/^URIs:/ { u = $2 } /^Suites:/ && / bookworm( |$)/ && u != "" { print u; exit }' \
        /etc/apt/sources.list.d/*.sources 2>/dev/null)
fi
if [[ -z $miroir ]]; then
    miroir=$(awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
fi
[[ -n $miroir ]] || arret "aucun miroir de bookworm dans la configuration d'apt (ZOV_MIROIR le donne)."

travail=$(mktemp -d /tmp/zov-poste-neuf.XXXXXX)
neuve=${ZOV_RACINE_NEUVE:-$travail/racine}
journal=$travail/compte-rendu.txt
montes=()
# Ce qu'un essai lance dans la racine (bus du système, polkitd), arrêté à la fin.
services=()
# Les groupes de contrôle qu'un essai fait pour une session (ceux qu'il a créés), vidés puis retirés à la fin.
sessions=()
fin() {
    local i p
    for i in "${services[@]}"; do
        [[ -n $i ]] && kill "$i" 2>/dev/null
    done
    for ((i = ${#sessions[@]} - 1; i >= 0; --i)); do
        for p in $(cat "${sessions[i]}/cgroup.procs" 2>/dev/null); do
            kill -9 "$p" 2>/dev/null
        done
        sleep 0.5
        rmdir -- "${sessions[i]}" 2>/dev/null
    done
    for ((i = ${#montes[@]} - 1; i >= 0; --i)); do
        umount -- "${montes[i]}" 2>/dev/null || umount -l -- "${montes[i]}"
    done
    [[ -z ${ZOV_RACINE_NEUVE:-} ]] || return 0
    # Jamais à travers un montage resté (le /dev du poste) : la racine reste alors.
    if grep -q " $neuve/" /proc/mounts; then
        printf 'poste-neuf : des montages restent sous %s, qui est gardée.\n' "$neuve" >&2
    else
        rm -rf --one-file-system -- "$neuve"
    fi
}
trap fin EXIT
printf 'Dossier de travail : %s\nPaquet : %s\nMiroir : %s\n' "$travail" "$paquet" "$miroir"

echecs=0
etape() {
    printf '\n== %s\n' "$1"
}
verifier() {
    # verifier <description> <condition…> : la condition, lancée telle quelle.
    local description=$1
    shift
    if "$@"; then
        printf 'OK     %s\n' "$description"
    else
        printf 'ÉCHEC  %s\n' "$description"
        echecs=$((echecs + 1))
    fi
}
dedans() {
    chroot "$neuve" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
# Une commande d'un utilisateur de la racine, sous le masque de fichiers du système.
comme() {
    local qui=$1
    shift
    chroot "$neuve" /usr/sbin/runuser -u "$qui" -- /usr/bin/env -i PATH=/usr/bin:/bin HOME="/home/$qui" \
        LANG=C.UTF-8 /bin/sh -c "umask \$(sed -n 's/^UMASK[[:space:]]*//p' /etc/login.defs); $1"
}

# Tout ce qui suit va aussi au compte rendu.
exec > >(tee "$journal") 2>&1

etape "Racine Debian 12 (debootstrap, $miroir)"
mkdir -p -- "$cache" "$neuve"
neuve=$(realpath -- "$neuve")
debootstrap --arch="$architecture" --components=main --cache-dir="$cache" bookworm "$neuve" "$miroir" \
    >"$travail/debootstrap.log" 2>&1
verifier "debootstrap bookworm" test -x "$neuve/usr/bin/apt-get"
((echecs == 0)) || { tail -20 "$travail/debootstrap.log"; exit 1; }

for d in proc sys dev dev/pts; do
    case $d in
    proc) mount -t proc proc "$neuve/proc" ;;
    sys) mount -t sysfs sysfs "$neuve/sys" ;;
    *) mount --bind "/$d" "$neuve/$d" ;;
    esac && montes+=("$neuve/$d")
done
cp -L /etc/resolv.conf "$neuve/etc/resolv.conf"
# Aucun service ne démarre dans la racine.
printf '#!/bin/sh\nexit 101\n' >"$neuve/usr/sbin/policy-rc.d"
chmod 0755 "$neuve/usr/sbin/policy-rc.d"
printf 'Types: deb\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$miroir" >"$neuve/etc/apt/sources.list.d/debian.sources"
verifier "masque de fichiers du système : $(sed -n 's/^UMASK[[:space:]]*//p' "$neuve/etc/login.defs")" \
    grep -qx 'UMASK[[:space:]]*022' "$neuve/etc/login.defs"

if [[ -n $depuis ]]; then
    # shellcheck source=tools/poste-montee.sh
    source "$racine_sources/tools/poste-montee.sh"
    exit $?
fi

etape "Le paquet, par apt-get (dépendances de Debian seules)"
cp -- "$paquet" "$neuve/tmp/"
dedans apt-get update -q >"$travail/apt.log" 2>&1
dedans apt-get install -y -q "/tmp/$(basename -- "$paquet")" >>"$travail/apt.log" 2>&1
verifier "apt-get install ./$(basename -- "$paquet")" test -x "$neuve/usr/bin/ZovRivura"
((echecs == 0)) || { tail -30 "$travail/apt.log"; exit 1; }
printf 'Paquets installés : %s\n' "$(dedans dpkg-query -W -f '.\n' | wc -l)"
for police in 'Liberation Sans' 'Material Icons'; do
    trouvee=$(dedans fc-match -f '%{family}' "$police")
    verifier "police « $police » : $trouvee" test "$trouvee" = "$police"
done
verifier "module UDR dans plugins/udr du moteur" test -f "$neuve/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/firebird/3.0/plugins/udr/libzov_udr.so"

etape "Ce que l'installation a posé"
config=/var/lib/Zov/ZovRivura/ZovRivura.ini
droits=$(dedans stat -c '%a %U:%G' -- "$config")
verifier "configuration commune $config : $droits" test "$droits" = "660 root:zovrivura"
verifier "Chemin=/var/lib/zovrivura/DEMO/DEMO.FDB, comme le dit le README" \
    grep -qx 'Chemin=/var/lib/zovrivura/DEMO/DEMO.FDB' "$neuve$config"
for d in /var/lib/zovrivura /var/lib/Zov/ZovRivura; do
    droits=$(dedans stat -c '%a %U:%G' -- "$d")
    verifier "dossier $d : $droits" test "$droits" = "2775 root:zovrivura"
done

etape "Deux utilisateurs du groupe"
for qui in marie paul; do
    dedans adduser --disabled-password --gecos '' --quiet "$qui" &&
        dedans adduser --quiet "$qui" zovrivura
    verifier "$qui dans le groupe zovrivura" sh -c "chroot '$neuve' id -nG $qui | grep -qw zovrivura"
done
sortie=$(comme marie 'ZovRivura verifier-connexion' 2>&1)
code=$?
printf '%s\n' "$sortie"
verifier "verifier-connexion sans dossier : code 1, la raison en français" \
    test "$code" = 1 -a -n "$sortie"

etape "marie crée un dossier"
comme marie 'zov-creer-dossier GARAGE "Garage Martin"' 2>&1
verifier "zov-creer-dossier GARAGE (marie)" test -f "$neuve/var/lib/zovrivura/GARAGE/GARAGE.FDB"
dedans ls -l /var/lib/zovrivura/GARAGE
# Le README : « puis Chemin à sa base », dans la configuration commune (un membre l'écrit).
comme marie "sed -i 's|^Chemin=.*|Chemin=/var/lib/zovrivura/GARAGE/GARAGE.FDB|' $config" 2>&1
verifier "Chemin mis à la base GARAGE (marie)" grep -qx 'Chemin=/var/lib/zovrivura/GARAGE/GARAGE.FDB' "$neuve$config"
comme marie 'ZovRivura verifier-connexion' 2>&1
verifier "verifier-connexion (marie) sur son dossier" comme marie 'ZovRivura verifier-connexion >/dev/null 2>&1'

dedans apt-get install -y -q --no-install-recommends xvfb xauth x11-apps netpbm >>"$travail/apt.log" 2>&1
cat >"$neuve/tmp/photo.sh" <<'FIN'
ZovRivura >"$1.log" 2>&1 &
programme=$!
sleep 12
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$1"
kill "$programme"
wait "$programme" 2>/dev/null
exit 0
FIN
chmod 0755 "$neuve/tmp/photo.sh"
# La fenêtre de connexion d'un utilisateur sous Xvfb, photographiée.
photographier() {
    local qui=$1
    comme "$qui" "xvfb-run -a -s '-screen 0 1360x768x24' /bin/sh /tmp/photo.sh /tmp/connexion-$qui.png" 2>&1
    cp -- "$neuve/tmp/connexion-$qui.png" "$travail/" 2>/dev/null
    verifier "photographie $travail/connexion-$qui.png" test -s "$travail/connexion-$qui.png"
    grep -v XDG_RUNTIME_DIR "$neuve/tmp/connexion-$qui.png.log" 2>/dev/null | sed "s/^/  programme de $qui : /" | head -20
}
etape "La fenêtre de connexion de marie, dessinée (Xvfb 1360×768)"
photographier marie

etape "paul ouvre le dossier de marie"
comme paul 'ZovRivura verifier-connexion' 2>&1
verifier "verifier-connexion (paul) sur le dossier de marie" comme paul 'ZovRivura verifier-connexion >/dev/null 2>&1'
photographier paul

etape "paul ouvre le dossier que le programme de marie tient ouvert"
# Le programme de marie, sans écran, ouvre le dossier à son démarrage et le garde
# pendant sa fenêtre de connexion ; son moteur pose la table des verrous de la base.
uid_marie=$(chroot "$neuve" id -u marie)
# Les chemins de /proc/<pid>/maps sont ceux que voit ce poste.
table="$neuve/tmp/ZovRivura-verrous/fb_lock_"
comme marie 'QT_QPA_PLATFORM=offscreen ZovRivura >/tmp/tenu-marie.log 2>&1' &
lance=$!
tenu=""
for ((i = 0; i < 300; ++i)); do
    # Le programme de marie dans la racine, et aucun autre de ce poste.
    tenu=""
    for p in $(pgrep -u "$uid_marie" -x ZovRivura); do
        [[ $(readlink "/proc/$p/root") == "$neuve" ]] && tenu=$p
    done
    [[ -n $tenu ]] && grep -qF " $table" "/proc/$tenu/maps" 2>/dev/null && break
    sleep 0.1
done
verifier "le programme de marie tient le dossier (pid ${tenu:-aucun})" \
    grep -qF " $table" "/proc/${tenu:-0}/maps"
comme paul 'ZovRivura verifier-connexion' 2>&1
verifier "verifier-connexion (paul) pendant que le programme de marie tient le dossier" \
    comme paul 'ZovRivura verifier-connexion >/dev/null 2>&1'
[[ -z $tenu ]] || kill "$tenu" 2>/dev/null
wait "$lance" 2>/dev/null
dedans sh -c 'cat /tmp/tenu-marie.log' 2>/dev/null | grep -v XDG_RUNTIME_DIR | sed 's/^/  programme de marie : /' | head -10
droits=$(dedans stat -c '%a %U:%G' -- /tmp/ZovRivura-verrous)
verifier "dossier des verrous /tmp/ZovRivura-verrous : $droits" test "$droits" = "2770 marie:zovrivura"
hors=$(dedans find /tmp/ZovRivura-verrous -mindepth 1 \( ! -group zovrivura -o ! -perm -0660 \) -printf '%M %u:%g %f\n')
verifier "fichiers de verrous au groupe, lus et écrits par lui${hors:+ : $hors}" test -z "$hors"
# La racine partage le noyau de ce poste : une Debian 12 démarrée a fs.protected_regular = 2 (procps).
printf 'fs.protected_regular du noyau de ce poste : %s\n' "$(cat /proc/sys/fs/protected_regular 2>/dev/null)"

# Le détail technique des refus, que le programme garde pour le journal des erreurs.
for qui in marie paul; do
    sed "s/^/  journal de $qui : /" "$neuve/home/$qui/.local/state/Zov Ravovuvovori/Zov Rorade/erreurs.log" 2>/dev/null | tail -5
done
dedans sh -c 'ls -ld /tmp/ZovRivura-verrous /tmp/ZovRivura-verrous/* 2>/dev/null' | sed 's/^/  verrous : /'

if ((echecs == 0)); then
    printf '\nMachine neuve : tout a réussi.\n'
else
    printf '\nMachine neuve : %d %s.\n' "$echecs" "$( ((echecs > 1)) && echo échecs || echo échec)"
fi
((echecs == 0))
