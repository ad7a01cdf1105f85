/*
 * Picks the folder of the templates by trying a setting first, then the open dossier's own folder,
 * then the common configuration folder; paths are only built here, and no folder is created or
 * checked.
 */
#include "report/templates/DossierModeles.h"

#include "core/Connexion.h"
#include "report/language/Valeur.h"
#include "report/sources/SourceEditionsBases.h"

#include <QDir>

namespace zov::report {

bool DossierOuvert(TxDossier& dossier)
{
    const QString chemin = Rogner(TxConnexion::Instance().Params().Chemin);
    if (chemin.isEmpty())
        return false;
    try {
        // Both paths go through Rogner and must then match exactly, case included. The caller's
        // dossier is assigned only on a match, so it is left as it was on false.
        for (const TxDossier& d : TxConnexion::Dossiers())
            if (Rogner(d.Chemin) == chemin) {
                dossier = d;
                return true;
            }
    } catch (...) {
        // No readable list of dossiers.
    }
    return false;
}

QString DossierModelesCourant()
{
    const QString reglage = Rogner(TxConnexion::LireReglage(QStringLiteral("Editions"), QStringLiteral("Modeles")));
    if (!reglage.isEmpty())
        return reglage;
    TxDossier d;
    if (DossierOuvert(d) && EstDossierStandard(d))
        return QDir(d.Repertoire).filePath(QStringLiteral("Editions"));
    return QDir(TxConnexion::DossierConfigCommune()).filePath(QStringLiteral("Editions"));
}

QString DossierModelesUsine() { return QDir(TxConnexion::DossierFichiers()).filePath(QStringLiteral("editions")); }

} // namespace zov::report
