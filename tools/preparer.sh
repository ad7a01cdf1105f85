#!/usr/bin/env bash
# Installe ce qu'il faut (paquets Debian 12), configure et construit ZovRivura.
#   tools/preparer.sh            construit dans build/
#   ZOV_BUILD=/chemin tools/preparer.sh
set -euo pipefail

racine=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
construction=${ZOV_BUILD:-$racine/build}

paquets=(
    build-essential cmake ninja-build ccache mold pkg-config git procps iproute2
    qt6-base-dev qt6-svg-dev
    # Les boîtes de Qt (fichiers, impression, menus des champs) en français.
    qt6-translations-l10n
    firebird3.0-server firebird-dev firebird3.0-utils
    libssl-dev openssl libcurl4-openssl-dev zlib1g-dev libzip-dev libjpeg62-turbo-dev libpng-dev
    libhunspell-dev hunspell-fr mdbtools-dev mdbtools locales
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool
    # Le parcours sous un gestionnaire de fenêtres (cadres et panneau) : IceWM,
    # et xprop qui lit la zone de travail qu'il annonce.
    icewm x11-utils
    fonts-liberation2 fonts-crosextra-carlito fonts-urw-base35 fonts-material-design-icons-iconfont
    fonts-dejavu-core fontconfig
    python3-openpyxl python3-fonttools
    # Serveur SMTP d'essai des tests de la messagerie (tests/support/pair_smtp.py).
    python3-aiosmtpd
    # Pair des contrôles de SIREN, SIRET, TVA, IBAN et BIC (tests/data/reference/pair_stdnum.py).
    python3-stdnum
    # iconv relit de l'extérieur les fichiers du transfert comptable.
    libc-bin
    # Factures électroniques : schémas (xmllint), règles EN 16931 (Saxon-HE), libxml2 de la mesure.
    libxml2-utils libsaxonhe-java default-jre-headless libxml2-dev
    # Codes-barres des éditions relus par un vrai lecteur.
    zbar-tools
    # Lecteur RTF extérieur des essais de core/Rtf.
    unrtf
    # Les aides des fichiers compilés par lots, lues par les cas dossiers.aides-essais et dossiers.lots-programme.
    universal-ctags
    # Éditions en PDF : profil sRGB pris dans le programme, vérificateurs des tests (qpdf, poppler).
    icc-profiles-free qpdf poppler-utils
    # Les copies privées (PDF de relance, pièces jointes) s'ouvrent par xdg-open.
    xdg-utils
    # Impression réelle des essais : un cupsd privé et sa file PDF (lpadmin, pilote et Ghostscript de cups-pdf).
    cups printer-driver-cups-pdf
    # Module UDR de la chaîne des règlements : firebird/UdrCppEngine.h lit boost/preprocessor.
    libboost-dev
    # Le paquet Debian (tools/paquet.sh) et son essai paquet.debian : dpkg-deb et dpkg-shlibdeps,
    # lintian, l'entrée du menu (desktop-file-validate) et la fiche AppStream (appstreamcli).
    dpkg-dev lintian desktop-file-utils appstream
    # La machine neuve de tools/poste-neuf.sh : une racine Debian 12 tirée du miroir.
    debootstrap
)

# Une seule interrogation de dpkg : rien à faire (et pas d'apt) quand tout est là.
manquants() {
    local -A installes=()
    local etat nom
    while read -r etat nom; do
        [[ $etat == ii ]] && installes[${nom%%:*}]=1
    done < <(dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' "${paquets[@]}" 2>/dev/null || true)
    local paquet
    for paquet in "${paquets[@]}"; do
        [[ -n ${installes[$paquet]:-} ]] || printf '%s\n' "$paquet"
    done
}

mapfile -t a_installer < <(manquants)
if ((${#a_installer[@]} > 0)); then
    if ((EUID != 0)); then
        printf 'preparer : paquets manquants (%s) ; relancez en root pour les installer.\n' "${a_installer[*]}" >&2
        exit 1
    fi
    printf 'preparer : installation de %s\n' "${a_installer[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${a_installer[@]}"
fi

# Les lectures des bases Access se vérifient aussi sous une locale française.
if ! grep -qix 'fr_FR.utf8' <<<"$(locale -a 2>/dev/null)" && ((EUID == 0)); then
    localedef -i fr_FR -f UTF-8 fr_FR.UTF-8 || printf 'preparer : locale fr_FR.UTF-8 non créée.\n' >&2
fi

# CMake se reconfigure seul quand un CMakeLists ou la liste des fichiers change :
# il suffit de configurer quand build.ninja manque. Un dossier de construction
# venu d'un autre arbre (copié, cloné) pointe vers les sources de celui-ci : son
# cache est écarté et la configuration refaite pour cet arbre-ci.
cache=$construction/CMakeCache.txt
if [[ -f $cache ]]; then
    sources_du_cache=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
    dossier_du_cache=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$cache")
    if [[ $(realpath -m -- "$sources_du_cache") != "$(realpath -m -- "$racine")" ||
        $(realpath -m -- "$dossier_du_cache") != "$(realpath -m -- "$construction")" ]]; then
        printf 'preparer : %s a été configuré pour %s : nouvelle configuration pour %s.\n' \
            "$construction" "$sources_du_cache" "$racine" >&2
        rm -rf -- "$cache" "$construction/CMakeFiles" "$construction/build.ninja"
    fi
fi
if [[ ! -f $construction/build.ninja ]]; then
    cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi

# Le module UDR (FN_SHA256 des empreintes de la chaîne des règlements) est
# chargé par le moteur Firebird lui-même, serveur comme embarqué : il se
# construit seul d'abord et s'installe dans le dossier plugins/udr de
# Firebird avant la base modèle, dont le schéma le déclare. Une copie
# identique reste en place ; une autre version remplace l'ancienne par un
# renommage, si bien qu'un serveur qui a déjà chargé l'ancienne la garde
# jusqu'à son redémarrage sans jamais lire un fichier à moitié écrit.
ninja -C "$construction" -j "$(nproc)" zov_udr
module_udr=$construction/udr/libzov_udr.so
plugins_fb=
for moteur in /usr/lib/*/firebird/3.0/plugins/libudr_engine.so /usr/lib/firebird/3.0/plugins/libudr_engine.so; do
    if [[ -f $moteur ]]; then
        plugins_fb=$(dirname -- "$moteur")
        break
    fi
done
if [[ -z $plugins_fb ]]; then
    printf 'preparer : moteur UDR de Firebird introuvable (plugins/libudr_engine.so) : le module %s ne peut pas être installé.\n' "$module_udr" >&2
    exit 1
fi
if ! cmp -s -- "$module_udr" "$plugins_fb/udr/libzov_udr.so"; then
    if ((EUID != 0)); then
        printf 'preparer : le module %s doit être installé dans %s/udr ; relancez en root.\n' "$module_udr" "$plugins_fb" >&2
        exit 1
    fi
    install -d -m 0755 -- "$plugins_fb/udr"
    install -m 0644 -- "$module_udr" "$plugins_fb/udr/.libzov_udr.so.$$"
    mv -f -- "$plugins_fb/udr/.libzov_udr.so.$$" "$plugins_fb/udr/libzov_udr.so"
    printf 'preparer : module UDR installé dans %s/udr\n' "$plugins_fb" >&2
fi

ninja -C "$construction" -j "$(nproc)"
