/*
 * Turns a list screen's print request into the form the report gateway takes, field by field, and
 * registers under a template kind a preview that asks the screen for that request.
 */
#include "ui/lists/ApercusListes.h"

#include "report/preview/ApercusEcrans.h"
#include "ui/lists/Fichier.h"

namespace zov {

report::TxDemandeEdition DemandeEdition(const TxDemandeImpression& d)
{
    report::TxDemandeEdition e;
    e.TypeEdition = d.TypeEdition;
    e.LibelleType = d.LibelleType;
    e.Titre = d.Titre;
    e.Table = d.Table;
    e.Sql = d.Sql;
    e.Criteres = d.Criteres;
    e.OrdreSql = d.OrdreSql;
    e.Valeurs = d.Valeurs;
    e.NomsEnClair = d.NomsEnClair;
    e.Courriel = d.Courriel;
    e.Modele = d.Modele;
    e.Document = d.Document;
    return e;
}

void InscrireApercuListe(const QString& typeEdition, const QString& cleEcran, const QString& absence)
{
    report::TxApercuEcran a;
    a.Absence = absence;
    // Captures cleEcran by copy, since the lambda can run long after this call; false leaves
    // demande as it was.
    a.Preparer = [cleEcran](report::TxDemandeEdition& demande, report::TxSourceEditions&) {
        TxDemandeImpression d;
        if (!xDemandeListeEcran(cleEcran, d))
            return false;
        demande = DemandeEdition(d);
        return true;
    };
    report::TxApercusEcrans::Inscrire(typeEdition, std::move(a));
}

} // namespace zov
