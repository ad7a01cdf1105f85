#!/usr/bin/env bash
# Fait le paquet Debian de ZovRivura (cmake --install dans une racine à part,
# puis dpkg-deb) ; sa dépendance aux bibliothèques liées vient de
# dpkg-shlibdeps, celles au moteur Firebird embarqué et aux polices sont
# ajoutées ici.
#   tools/paquet.sh [dossier de sortie]          construit à part (build-paquet/) ce qui
#                                                s'installe, optimisé et durci comme Debian
#                                                construit ses paquets (dpkg-buildflags)
#   tools/paquet.sh --sans-construire [dossier]  prend la construction ZOV_BUILD (par défaut
#                                                build/) telle qu'elle est (l'essai paquet.debian)
#   ZOV_BUILD_PAQUET=/chemin tools/paquet.sh     une autre construction du paquet
#   ZOV_VERSION_PAQUET=1.3.2 tools/paquet.sh --sans-construire   un paquet d'essai de cette construction
#                                                numéroté comme une version précédente des nouveautés
#                                                (l'essai paquet.debian y monte de version par-dessus)
# Le paquet (zovrivura_<version>_<architecture>.deb) s'écrit dans le dossier de
# sortie (par défaut build/paquet, ou <ZOV_BUILD>/paquet) ; son chemin est la
# dernière ligne. Il s'installe par : apt-get install ./zovrivura_<version>_<architecture>.deb
# Tant que l'entrée de tête des nouveautés est en préparation, le paquet est un
# aperçu : sa version (X.Y.Z~pre…, tools/nouveautes.py version-paquet) passe
# sous celle de la version livrée, qu'apt installe ensuite par-dessus.
# La construction du paquet ne sort son paquet que durci (tools/durcissement.sh).
# ZOV_TACHES : le nombre de compilations à la fois (par défaut, les processeurs).
set -euo pipefail

racine=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
construire=1
if [[ ${1:-} == --sans-construire ]]; then
    construire=0
    shift
fi
if ((construire)); then
    construction=${ZOV_BUILD_PAQUET:-$racine/build-paquet}
    sortie=${1:-${ZOV_BUILD:-$racine/build}/paquet}
else
    construction=${ZOV_BUILD:-$racine/build}
    sortie=${1:-$construction/paquet}
fi

erreur() {
    printf 'paquet : %s\n' "$1" >&2
    exit 1
}

for outil in cmake dpkg-deb dpkg-shlibdeps dpkg-architecture gzip strip; do
    command -v "$outil" >/dev/null 2>&1 || erreur "l'outil $outil manque (tools/preparer.sh installe dpkg-dev)."
done

# La construction du paquet : optimisée, avec les options de durcissement de
# Debian (fortification, protection de la pile, relro et liaison immédiate),
# sans informations de débogage (les programmes sont dépouillés à
# l'installation) ; ni tests ni mesures. Les options sont celles que
# dpkg-buildflags donne sur la machine qui construit, telles quelles.
if ((construire)); then
    eval "$(cd -- "$racine" && DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g \
        dpkg-buildflags --export=sh)"
    journal=$(mktemp "${TMPDIR:-/tmp}/zov-paquet-cmake.XXXXXX")
    cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOV_TESTS=OFF -DZOV_BENCH=OFF \
        -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" \
        -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" \
        -DCMAKE_MODULE_LINKER_FLAGS="$LDFLAGS" >"$journal" 2>&1 ||
        { cat "$journal" >&2; rm -f -- "$journal"; erreur "la configuration de $construction a échoué."; }
    rm -f -- "$journal"
    # Les seules cibles qui s'installent.
    cmake --build "$construction" --parallel "${ZOV_TACHES:-$(nproc)}" --target \
        ZovRivura ZovRivuraMigration zov-mettre-a-niveau zov-creer-dossier zov-installer-paquet zov-moteur-isole zov_udr modele
fi
[[ -f $construction/CMakeCache.txt ]] || erreur "$construction n'est pas configuré (tools/preparer.sh le configure et le construit)."

projet=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$construction/CMakeCache.txt")
[[ -n $projet ]] || erreur "la version du projet est introuvable dans $construction/CMakeCache.txt."
if [[ -n ${ZOV_VERSION_PAQUET:-} ]]; then
    ((construire == 0)) || erreur "ZOV_VERSION_PAQUET ne vaut que pour un paquet d'essai (--sans-construire)."
    version=$ZOV_VERSION_PAQUET
else
    # La version livrée, ou celle d'un aperçu, qui passe sous elle.
    version=$(/usr/bin/python3 "$racine/tools/nouveautes.py" version-paquet) ||
        erreur "les nouveautés (paquet/nouveautes.txt) ne se lisent pas."
    [[ $version == "$projet" || $version == "$projet~"* ]] ||
        erreur "l'entrée de tête des nouveautés est la $version, la construction la $projet (tools/nouveautes.py verifier)."
fi
architecture=$(dpkg-architecture -qDEB_HOST_ARCH)

travail=$(mktemp -d "${TMPDIR:-/tmp}/zov-paquet.XXXXXX")
trap 'rm -rf -- "$travail"' EXIT
# La racine du paquet là où dpkg-shlibdeps attend les programmes d'un paquet (debian/<paquet>).
arbre=$travail/source/debian/zovrivura
umask 022

# L'installation ordinaire, programmes dépouillés de leurs symboles ; puis, comme
# dh_strip, de leurs sections .comment et .note, qui ne servent pas à l'exécution.
DESTDIR=$arbre cmake --install "$construction" --prefix /usr --strip >"$travail/installation.log" ||
    { cat "$travail/installation.log" >&2; erreur "cmake --install a échoué."; }
find "$arbre/usr/bin" "$arbre/usr/libexec" "$arbre/usr/lib" -type f \( -perm -u+x -o -name '*.so' \) \
    -exec strip --remove-section=.comment --remove-section=.note -- {} +

# Ce que dh_compress et dh_installchangelogs feraient : pages de manuel et
# journal des versions comprimés, sans date dans l'en-tête de gzip. Le journal
# est celui des nouveautés (paquet/nouveautes.txt), dont l'entrée de tête est
# la version du paquet.
gzip -9n -- "$arbre"/usr/share/man/man1/*.1
doc=$arbre/usr/share/doc/zovrivura
install -d -m 0755 -- "$doc"
journal_versions=$(/usr/bin/python3 "$racine/tools/nouveautes.py" changelog ${ZOV_VERSION_PAQUET:+"$version"}) ||
    erreur "les nouveautés (paquet/nouveautes.txt) ne se lisent pas, ou n'ont pas d'entrée pour la $version."
[[ $journal_versions == "zovrivura ($version) "* ]] ||
    erreur "l'entrée de tête des nouveautés n'est pas la version $version du projet (tools/nouveautes.py verifier)."
printf '%s\n' "$journal_versions" | gzip -9n >"$doc/changelog.gz"
# lintian ne cherche les fautes d'orthographe que dans l'entrée de tête du
# journal : l'exception de ses mots français (paquet/lintian/zovrivura) ne
# reste que si cette entrée en a un de sa liste, sinon lintian la dit
# inutilisée. Sans la liste de lintian sur la machine, elle reste.
liste=/usr/share/lintian/data/spelling/corrections
if [[ -f $liste ]] && ! printf '%s\n' "$journal_versions" | sed '/^ -- /q' | tr -cs "[:alpha:]'" '\n' |
    tr '[:upper:]' '[:lower:]' | sort -u | grep -qxF -f <(sed -n 's/^\([^#|][^|]*\)||.*/\1/p' "$liste"); then
    sed -i '/^# Le journal des versions est en français/,/^zovrivura: spelling-error-in-changelog /d' \
        "$arbre/usr/share/lintian/overrides/zovrivura"
fi

# Le serveur Firebird 3 de Debian, sur la machine qui le porte. Il décharge son
# moteur deux minutes après le dernier attachement, ce qui referme libicui18n
# alors que libicuuc garde le cache des collations d'ICU ; l'attachement suivant
# qui charge la collation des dossiers le fait tomber. La bibliothèque chargée
# d'avance par le service reste ouverte avec lui (un complément de son unité,
# sans effet sur un poste qui n'a pas le serveur).
# (awk lit toute la liste : s'arrêter avant couperait ldconfig, ce que pipefail prend pour un échec.)
icu=$(ldconfig -p 2>/dev/null | awk '$1 ~ /^libicui18n\.so\.[0-9]+$/ && t == "" { t = $1 } END { print t }')
[[ -n $icu ]] || erreur "libicui18n introuvable (ldconfig -p) : le complément du service Firebird la nomme."
complement=$arbre/lib/systemd/system/firebird3.0.service.d
install -d -m 0755 -- "$complement"
printf '%s\n' "# Posé par le paquet zovrivura : la bibliothèque des collations d'ICU gardée" \
    "# chargée (le moteur déchargé après deux minutes sans attachement la refermait," \
    "# et le serveur tombait à la collation suivante) ; et ce que le serveur écrit" \
    "# (les sauvegardes dans la racine des données) au groupe du dossier en" \
    "# lecture et écriture, jamais aux autres comptes : un poste membre du groupe" \
    "# ne peut pas changer le mode d'un fichier du compte firebird." \
    "[Service]" "Environment=LD_PRELOAD=$icu" "UMask=0007" >"$complement/zovrivura.conf"
chmod 0644 -- "$complement/zovrivura.conf"

# Les dépendances : les bibliothèques liées (dpkg-shlibdeps lit les programmes
# et le module), plus ce qui se charge à l'exécution sans être lié :
#   libfbclient2            la bibliothèque cliente de Firebird, ouverte par dlopen ;
#   firebird3.0-server-core le moteur du mode embarqué (plugins/libEngine12.so) et
#                           le moteur des modules UDR (plugins/libudr_engine.so) ;
#   adduser                 le groupe que crée postinst ;
# et les familles de polices que le programme et ses modèles livrés demandent
# (la table de platform/rtl/Polices.cpp ; l'essai paquet.debian vérifie que
# chacune vient d'un paquet nommé ici) :
#   fonts-liberation2                    Liberation Sans, Mono et Serif : l'interface,
#                                        l'Arial des modèles et des PDF ;
#   fonts-material-design-icons-iconfont Material Icons : chaque icône des écrans.
install -d -m 0755 -- "$travail/source/debian" "$arbre/DEBIAN"
printf 'Source: zovrivura\nMaintainer: x <x@x>\n\nPackage: zovrivura\nArchitecture: any\n' >"$travail/source/debian/control"
mapfile -t binaires < <(cd "$travail/source" &&
    find debian/zovrivura/usr/bin debian/zovrivura/usr/libexec debian/zovrivura/usr/lib -type f \( -perm -u+x -o -name '*.so' \) | sort)
((${#binaires[@]} > 0)) || erreur "aucun programme dans l'installation."
liees=$(cd "$travail/source" && dpkg-shlibdeps -O "${binaires[@]}" | sed -n 's/^shlibs:Depends=//p')
[[ -n $liees ]] || erreur "dpkg-shlibdeps n'a rien donné."
depends="$liees, libfbclient2, firebird3.0-server-core, adduser, fonts-liberation2, fonts-material-design-icons-iconfont, pkexec | policykit-1"
# Les boîtes de Qt (qtbase) en français, les autres polices des éditions (Carlito
# pour Calibri, URW Gothic pour Century Gothic, DejaVu pour les caractères que les
# autres n'ont pas), le dictionnaire du correcteur et l'ouverture des copies privées.
# L'agent d'authentification de polkit est la fenêtre où un administrateur donne
# son mot de passe quand l'écran des mises à jour installe une version : les
# bureaux en lancent un, un gestionnaire de fenêtres seul aucun. lxpolkit, en
# tête, est petit (GTK 2) et tourne partout : le programme l'ouvre quand la
# session n'en a pas ; sans lui, apt prendrait le premier agent venu, qui ne
# s'ouvre que sous son bureau.
recommends="qt6-translations-l10n, fonts-crosextra-carlito, fonts-urw-base35, fonts-dejavu-core, hunspell-fr, xdg-utils, lxpolkit | polkit-1-auth-agent"
taille=$(du -k -s --apparent-size -- "$arbre" | cut -f1)

cat >"$arbre/DEBIAN/control" <<FIN
Package: zovrivura
Version: $version
Architecture: $architecture
Maintainer: L'équipe ZovRivura <contact@zovrivura.fr>
Installed-Size: $taille
Depends: $depends
Recommends: $recommends
Section: misc
Priority: optional
Description: gestion de l'atelier de réparation automobile
 ZovRivura est le logiciel de gestion d'un atelier de réparation automobile :
 clients, fournisseurs, véhicules, catalogue et stock, devis, ordres de
 réparation, factures et avoirs, règlements et relances, commerce de
 véhicules neufs et d'occasion, éditions.
 .
 Chaque dossier de société est une base Firebird 3, ouverte par le moteur
 embarqué sur le poste ou par un serveur Firebird du réseau. Les membres du
 groupe « zovrivura » partagent la racine des données /var/lib/zovrivura.
FIN
install -m 0755 -- "$racine/paquet/debian/postinst" "$racine/paquet/debian/postrm" "$arbre/DEBIAN/"
(cd "$arbre" && find usr lib -type f -print0 | sort -z | xargs -0 md5sum) >"$arbre/DEBIAN/md5sums"
chmod 0644 -- "$arbre/DEBIAN/control" "$arbre/DEBIAN/md5sums"

mkdir -p -- "$sortie"
paquet=$sortie/zovrivura_${version}_${architecture}.deb
# Un paquet d'essai (--sans-construire) se comprime au niveau 1 de xz : le même
# format et le même contenu, six fois plus vite ; l'essai paquet.debian, qui en
# fait deux, passait au niveau 6 de celui qu'on livre 142 s de processeur au
# lieu de 66 (14 Mo de paquet au lieu de 17).
niveau_xz=6
((construire)) || niveau_xz=1
dpkg-deb --root-owner-group -Zxz "-z$niveau_xz" --build "$arbre" "$travail/$(basename -- "$paquet")" >/dev/null
# Un paquet de la construction du paquet ne sort que durci : c'est celui qu'on livre.
if ((construire)); then
    "$racine/tools/durcissement.sh" "$travail/$(basename -- "$paquet")" >&2 ||
        erreur "le paquet n'est pas durci : chaque programme installé est fortifié, ou paquet/lintian/zovrivura dit pourquoi."
fi
mv -f -- "$travail/$(basename -- "$paquet")" "$paquet.partiel"
mv -f -- "$paquet.partiel" "$paquet"
printf '%s\n' "$paquet"
