#!/usr/bin/env bash
# Fait le paquet Debian de ZovRivura à partir de la construction (cmake --install
# dans une racine à part, puis dpkg-deb) ; sa dépendance aux bibliothèques liées
# vient de dpkg-shlibdeps, celle au moteur Firebird embarqué est ajoutée ici.
#   tools/paquet.sh [dossier de sortie]          construit d'abord ce qui s'installe
#   tools/paquet.sh --sans-construire [dossier]  prend la construction telle qu'elle est
#   ZOV_BUILD=/chemin tools/paquet.sh
# Le paquet (zovrivura_<version>_<architecture>.deb) s'écrit dans le dossier de
# sortie (par défaut <construction>/paquet) ; son chemin est la dernière ligne.
# Il s'installe par : apt-get install ./zovrivura_<version>_<architecture>.deb
set -euo pipefail

racine=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
construction=${ZOV_BUILD:-$racine/build}
construire=1
if [[ ${1:-} == --sans-construire ]]; then
    construire=0
    shift
fi
sortie=${1:-$construction/paquet}

erreur() {
    printf 'paquet : %s\n' "$1" >&2
    exit 1
}

for outil in cmake dpkg-deb dpkg-shlibdeps dpkg-architecture gzip; do
    command -v "$outil" >/dev/null 2>&1 || erreur "l'outil $outil manque (tools/preparer.sh installe dpkg-dev)."
done
[[ -f $construction/CMakeCache.txt ]] || erreur "$construction n'est pas configuré (tools/preparer.sh le configure et le construit)."

# Les seules cibles qui s'installent ; le reste de la construction (tests, mesures) n'y entre pas.
if ((construire)); then
    cmake --build "$construction" --parallel "${ZOV_TACHES:-$(nproc)}" --target \
        ZovRivura ZovRivuraMigration zov-mettre-a-niveau zov-creer-dossier zov_udr modele
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$construction/CMakeCache.txt")
[[ -n $version ]] || erreur "la version du projet est introuvable dans $construction/CMakeCache.txt."
architecture=$(dpkg-architecture -qDEB_HOST_ARCH)

travail=$(mktemp -d "${TMPDIR:-/tmp}/zov-paquet.XXXXXX")
trap 'rm -rf -- "$travail"' EXIT
# La racine du paquet là où dpkg-shlibdeps attend les programmes d'un paquet (debian/<paquet>).
arbre=$travail/source/debian/zovrivura
umask 022

# L'installation ordinaire, programmes dépouillés de leurs symboles.
DESTDIR=$arbre cmake --install "$construction" --prefix /usr --strip >"$travail/installation.log" ||
    { cat "$travail/installation.log" >&2; erreur "cmake --install a échoué."; }

# Ce que dh_compress et dh_installchangelogs feraient : pages de manuel et
# journal des versions comprimés, sans date dans l'en-tête de gzip.
gzip -9n -- "$arbre"/usr/share/man/man1/*.1
doc=$arbre/usr/share/doc/zovrivura
install -d -m 0755 -- "$doc"
date_rfc=$(date -R -u -d "@${SOURCE_DATE_EPOCH:-$(stat -c %Y -- "$racine/CMakeLists.txt")}")
printf 'zovrivura (%s) unstable; urgency=medium\n\n  * Version %s de ZovRivura.\n\n -- %s  %s\n' \
    "$version" "$version" "L'équipe ZovRivura <contact@zovrivura.fr>" "$date_rfc" | gzip -9n >"$doc/changelog.gz"

# Les dépendances : les bibliothèques liées (dpkg-shlibdeps lit les programmes
# et le module), plus ce qui se charge à l'exécution sans être lié :
#   libfbclient2            la bibliothèque cliente de Firebird, ouverte par dlopen ;
#   firebird3.0-server-core le moteur du mode embarqué (plugins/libEngine12.so) et
#                           le moteur des modules UDR (plugins/libudr_engine.so) ;
#   adduser                 le groupe que crée postinst.
install -d -m 0755 -- "$travail/source/debian" "$arbre/DEBIAN"
printf 'Source: zovrivura\nMaintainer: x <x@x>\n\nPackage: zovrivura\nArchitecture: any\n' >"$travail/source/debian/control"
mapfile -t binaires < <(cd "$travail/source" &&
    find debian/zovrivura/usr/bin debian/zovrivura/usr/lib -type f \( -perm -u+x -o -name '*.so' \) | sort)
((${#binaires[@]} > 0)) || erreur "aucun programme dans l'installation."
liees=$(cd "$travail/source" && dpkg-shlibdeps -O "${binaires[@]}" | sed -n 's/^shlibs:Depends=//p')
[[ -n $liees ]] || erreur "dpkg-shlibdeps n'a rien donné."
depends="$liees, libfbclient2, firebird3.0-server-core, adduser, pkexec | policykit-1"
# Les boîtes de Qt (qtbase) en français, les polices des éditions, le dictionnaire
# du correcteur et l'ouverture des copies privées.
recommends="qt6-translations-l10n, fonts-liberation2, fonts-crosextra-carlito, fonts-urw-base35, fonts-dejavu-core, hunspell-fr, xdg-utils"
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
install -m 0755 -- "$racine/paquet/debian/postinst" "$arbre/DEBIAN/postinst"
(cd "$arbre" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$arbre/DEBIAN/md5sums"
chmod 0644 -- "$arbre/DEBIAN/control" "$arbre/DEBIAN/md5sums"

mkdir -p -- "$sortie"
paquet=$sortie/zovrivura_${version}_${architecture}.deb
dpkg-deb --root-owner-group -Zxz --build "$arbre" "$paquet.partiel" >/dev/null
mv -f -- "$paquet.partiel" "$paquet"
printf '%s\n' "$paquet"
