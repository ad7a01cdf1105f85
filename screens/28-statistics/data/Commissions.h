#pragma once
// Commission scales in the dossier (COMMISSIONS_BAREMES and their lines), the
// scale each representative follows (TIERS_REPRESENTANT), a representative's
// sales over a period, and the calculation run of one user, whose rows
// (COMMISSIONS_CALCUL) replace that user's previous result only.
#include "core/Commissions.h"
#include "core/Types.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

// One result row before it is written.
struct TxLigneCalcul {
    QString Niveau; // "TOTAL" or "DETAIL"
    int32_t IdRepresentant = 0;
    QString CodeBareme;
    QString Ligne;
    bool Detail = false;
    double Valeur = 0;
    double BaseCalcul = 0;
    double Taux = 0;
    Monnaie Fixe;
    Monnaie Montant;
    bool AvecCommission = false;
    Monnaie Commission;
    Monnaie Ca;
    Monnaie Marge;
};

// Family code -> parent family code.
using TxParentsFamilles = QHash<QString, QString>;

// Key of families and of cached scales: trimmed, upper-cased.
QString CleFamille(const QString& code);
// "#,##0.##" in the program's number format.
QString FormaterBorne(double valeur);

class TxCommissions {
public:
    TxCommissions() = delete;

    static TxBareme Nouveau();
    // The empty scale (not Existant) when the code is stored nowhere.
    static TxBareme Lire(const QString& code);
    static bool Existe(const QString& code);
    // Checked, then written with all its lines in one transaction; the
    // stored code. The scale becomes Existant under that code.
    static QString Enregistrer(TxBareme& bareme);
    static void Supprimer(const QString& code);
    // The code with "-2" ... "-999" that no scale has yet.
    static QString CodeCopie(const QString& code);
    static QString Dupliquer(const QString& code);
    static int NbRepresentants(const QString& code);
    static QVector<TxCodeLibelle> Liste();
    static QString BaremeDe(int32_t idTiers);
    // An empty code: the representative follows no scale.
    static void DefinirBareme(int32_t idTiers, const QString& code);

    static TxParentsFamilles ParentsFamilles();
    // The family, then its parent and so on: at most 20 codes.
    static QStringList FamillesDe(const TxParentsFamilles& parents, const QString& code);
    // The representative's sales grouped by day and article (a read of
    // VentesParRepresentant for this one).
    static QVector<TxVenteCommission> Ventes(int32_t idRepresentant, TxCalculeSur calculeSur, DateHeure du, DateHeure au,
                                             const TxParentsFamilles& parents);
    // The same for every representative (or the one given) in one read of
    // the period: representative id -> its sales by day and article.
    static QHash<int32_t, QVector<TxVenteCommission>> VentesParRepresentant(TxCalculeSur calculeSur, DateHeure du, DateHeure au,
                                                                           const TxParentsFamilles& parents,
                                                                           int32_t idRepresentant = 0);
    // Replaces the user's result by the run over the period for one
    // representative (0: all); the number of representatives in it.
    static int Calculer(int32_t idUtilisateur, DateHeure du, DateHeure au, int32_t idRepresentant = 0);
    static QString SqlResultat(int32_t idUtilisateur);

    static QString MessageVerification(uint8_t code, int ligne);
    static QString LibelleLigne(const TxBareme& bareme, const TxLigneBareme& ligne);
};

} // namespace zov
