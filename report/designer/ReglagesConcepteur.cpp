/*
 * Loads and saves the designer's zoom and fit-to-width flag in the user's ini file. The bounds are
 * applied on reading, and the zoom is written as given.
 */
#include "report/designer/ReglagesConcepteur.h"

#include "core/Connexion.h"
#include "core/FichierIni.h"

namespace zov::report {

namespace {

const QString Section = QStringLiteral("Concepteur");

// The upper bound is tested last, which is what lets it win over crossed bounds: 50 with bas 100
// and haut 80 becomes 100, then 80.
int32_t Borner(int32_t v, int32_t bas, int32_t haut)
{
    if (v < bas)
        v = bas;
    if (v > haut)
        v = haut;
    return v;
}

} // namespace

QString FichierReglagesConcepteur()
{
    const QString racine = TxConnexion::DossierPerso();
    if (racine.isEmpty())
        return {};
    // Without a root the path is empty, and EcrireReglagesConcepteur then writes nothing.
    return racine + QStringLiteral("/Zov Report/concepteur.ini");
}

TxReglagesConcepteur LireReglagesConcepteur(const QString& fichier, int32_t defaut, int32_t bas, int32_t haut)
{
    TxReglagesConcepteur r;
    r.Largeur = false;
    // The result is valid before the file is touched, so the early return needs nothing more.
    r.Zoom = Borner(defaut, bas, haut);
    try {
        if (!TxFichierIni::Existe(fichier))
            return r;
        const TxFichierIni ini(fichier);
        const bool largeur = ini.LireBooleen(Section, QStringLiteral("Largeur"), false);
        bool ok = false;
        const int32_t zoom = ini.Lire(Section, QStringLiteral("Zoom")).trimmed().toInt(&ok);
        r.Largeur = largeur;
        // A zoom that is not a whole number falls back to the default without discarding the width
        // flag. 900 with haut 400 gives 400.
        r.Zoom = Borner(ok ? zoom : defaut, bas, haut);
    } catch (...) {
        r.Largeur = false;
        r.Zoom = Borner(defaut, bas, haut);
    }
    return r;
}

void EcrireReglagesConcepteur(const QString& fichier, const TxReglagesConcepteur& reglages)
{
    if (fichier.isEmpty())
        return;
    try {
        TxFichierIni::Modifier(fichier, [&](TxFichierIni& ini) {
            ini.Ecrire(Section, QStringLiteral("Largeur"), reglages.Largeur ? QStringLiteral("1") : QStringLiteral("0"));
            ini.Ecrire(Section, QStringLiteral("Zoom"), QString::number(reglages.Zoom));
        });
    } catch (...) {
        // Settings that cannot be written are lost without a word.
    }
}

} // namespace zov::report
