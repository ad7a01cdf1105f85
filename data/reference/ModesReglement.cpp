#include "data/reference/ModesReglement.h"
#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// The parts follow the order in which Echeance applies them: days, end of month, payment day. Zero
// days with an end of month reads "comptant fin de mois".
QString TexteTerme(int32_t nbJours, bool finDeMois, int32_t jourPaiement)
{
    QString t = nbJours != 0 ? Format(TraduirePluriel(QStringLiteral("%d jour"), QStringLiteral("%d jours"), nbJours), {nbJours})
                             : Traduire(QStringLiteral("comptant"));
    if (finDeMois)
        t += u' ' + Traduire(QStringLiteral("fin de mois"));
    if (jourPaiement > 0)
        t += u' ' + Format(Traduire(QStringLiteral("le %d")), {jourPaiement});
    return t;
}


// Checks and normalises a copy: one line of 100 % with the header term
// below two lines, lines renumbered, header term from line 1.
TxModeReglement Normaliser(const TxModeReglement& m)
{
    TxModeReglement n = m;
    // A single line is replaced without being checked: whatever share and term it held, it becomes
    // 100 % with the header term. A caller changing one-date terms must therefore set the header,
    // not Lignes[0].
    if (n.Lignes.size() < 2) {
        TxLigneMode l;
        l.Pourcentage = 100;
        l.NbJours = n.NbJours;
        l.FinDeMois = n.FinDeMois;
        l.JourPaiement = n.JourPaiement;
        n.Lignes = {l};
    }
    double total = 0;
    for (int i = 0; i < n.Lignes.size(); ++i) {
        TxLigneMode& l = n.Lignes[i];
        l.Ordre = i + 1;
        // The negated comparison also refuses a NaN share, which the test of the total below would
        // let pass.
        if (!(l.Pourcentage > 0) || l.Pourcentage > 100)
            throw EZov(Format(Traduire(QStringLiteral("L'échéance %d du mode de règlement : sa part est comprise entre 0 et 100 %%.")),
                              {l.Ordre}));
        // Day 31 is accepted for every month, since Echeance shortens it to the month's length.
        if (l.NbJours < 0 || l.JourPaiement < 0 || l.JourPaiement > 31)
            throw EZov(Format(Traduire(QStringLiteral(
                                  "L'échéance %d du mode de règlement : un délai ou un jour de paiement impossible.")),
                              {l.Ordre}));
        total += l.Pourcentage;
    }
    // The tolerance absorbs binary rounding, not a missing cent: three shares of 33.33 total 99.99
    // and are refused, while 33.33, 33.33 and 33.34 pass.
    if (std::fabs(total - 100) > 0.005)
        throw EZov(Format(Traduire(QStringLiteral("Les échéances du mode de règlement font %s %% : il faut 100 %%.")),
                          {NombreCourt(total)}));
    // Echeance reads only the header, so for split terms this copy is what makes it return the
    // date of the first share.
    n.NbJours = n.Lignes[0].NbJours;
    n.FinDeMois = n.Lignes[0].FinDeMois;
    n.JourPaiement = n.Lignes[0].JourPaiement;
    return n;
}

} // namespace

QString NombreCourt(double valeur)
{
    QString t = FormaterDecimales(valeur, 2);
    t.remove(QChar(SeparateurMilliers));
    // The decimal separator stops this loop, so the zeros of the whole part stay: "100,00" becomes
    // "100," here and "100" after the next test.
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(QChar(SeparateurDecimal)))
        t.chop(1);
    return t;
}

QString TxLigneMode::LibelleEcheance() const { return TexteTerme(NbJours, FinDeMois, JourPaiement); }

QString TxModeReglement::LibelleEcheance() const
{
    // One line is worded from the header, as Normaliser would do, so an unsaved record with a
    // differing Lignes[0] still shows the header term.
    if (Lignes.size() < 2)
        return TexteTerme(NbJours, FinDeMois, JourPaiement);
    QStringList parts;
    for (const TxLigneMode& l : Lignes)
        parts << NombreCourt(l.Pourcentage) + QStringLiteral(" % ") + l.LibelleEcheance();
    return parts.join(QStringLiteral(", "));
}

// Adds the days, moves to the end of the month, then to the payment day; another order would give
// other dates. 15 January 2023 with 30 days, end of month and day 10 goes to 14 February, 28
// February, then 10 March.
DateHeure TxModeReglement::Echeance(DateHeure dateFacture) const
{
    if (!(dateFacture.Jours() > 0))
        return DateHeure();
    DateHeure e = dateFacture + NbJours;
    if (!FinDeMois && JourPaiement <= 0)
        return e;
    QDate d = e.VersDate();
    if (FinDeMois)
        d = QDate(d.year(), d.month(), d.daysInMonth());
    if (JourPaiement > 0) {
        QDate mois(d.year(), d.month(), 1);
        // A payment day already past in this month means the next month; a date falling exactly on
        // it stays.
        if (d.day() > JourPaiement)
            mois = mois.addMonths(1);
        // Day 31 gives 30 April, and 31 January with day 30 gives the last day of February.
        d = QDate(mois.year(), mois.month(), std::min(JourPaiement, mois.daysInMonth()));
    }
    return DateHeure::Depuis(d);
}

TxModeReglement TxModesReglement::Nouveau() { return TxModeReglement(); }

TxModeReglement TxModesReglement::Lire(const QString& code)
{
    TxModeReglement m;
    const QString c = Rogner(code);
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT CODE, LIBELLE, NB_JOURS, FIN_DE_MOIS, JOUR_PAIEMENT, ACTIF, MOYEN_NORME, VERSION_LIGNE "
        "FROM MODES_REGLEMENT WHERE CODE = ?"));
    q->Lier(0, c);
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Ce mode de règlement n'existe plus.")));
    m.Code = Rogner(q->Champ(0).Texte());
    m.Libelle = Rogner(q->Champ(1).Texte());
    m.NbJours = q->Champ(2).Entier(0);
    m.FinDeMois = q->Champ(3).Booleen(false);
    m.JourPaiement = q->Champ(4).Entier(0);
    m.Actif = q->Champ(5).Booleen(true);
    m.MoyenNorme = Rogner(q->Champ(6).Texte());
    m.VersionLigne = q->Champ(7).Entier(0);
    m.Existant = true;
    q->Fermer();

    auto l = Connexion().Requete(QStringLiteral(
        "SELECT ORDRE, POURCENTAGE, NB_JOURS, FIN_DE_MOIS, JOUR_PAIEMENT FROM MODES_REGLEMENT_LIGNES "
        "WHERE MODE_REGLEMENT = ? ORDER BY ORDRE"));
    l->Lier(0, c);
    // The initialiser fills TxLigneMode by position, so the SELECT columns must keep the order of
    // its fields.
    for (l->Ouvrir(); !l->Eof(); l->Suivant())
        m.Lignes.append({l->Champ(0).Entier(0), l->Champ(1).Double(0), l->Champ(2).Entier(0), l->Champ(3).Booleen(false),
                         l->Champ(4).Entier(0)});
    // Callers can thus rely on at least one line, even for terms stored with a header only.
    if (m.Lignes.isEmpty())
        m.Lignes.append({1, 100, m.NbJours, m.FinDeMois, m.JourPaiement});
    return m;
}

bool TxModesReglement::Existe(const QString& code)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM MODES_REGLEMENT WHERE CODE = ?"), {Rogner(code)}, 0) > 0;
}

int32_t TxModesReglement::NbUtilisations(const QString& code)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT C JOIN TIERS T ON T.ID_TIERS = C.ID_TIERS "
                                                     "WHERE C.MODE_REGLEMENT = ?"),
                                      {Rogner(code)}, 0);
}

QString TxModesReglement::Enregistrer(TxModeReglement& mode)
{
    // The checks run on a copy and before the transaction, so a refusal writes nothing and leaves
    // the caller's record as it was.
    TxModeReglement n = Normaliser(mode);
    const QString code = Rogner(n.Code);
    Connexion().DansTransaction([&] {
        // Both statements share this list: the UPDATE adds the code and version after it, the
        // INSERT puts the code before it. A new column must take the same place in both.
        const QVariantList valeurs = {Rogner(n.Libelle), n.NbJours, n.FinDeMois, IdOuNull(n.JourPaiement), n.Actif,
                                      TexteOuNull(n.MoyenNorme)};
        std::unique_ptr<TxRequete> q;
        if (n.Existant) {
            q = Connexion().Requete(QStringLiteral(
                "UPDATE MODES_REGLEMENT SET LIBELLE = ?, NB_JOURS = ?, FIN_DE_MOIS = ?, JOUR_PAIEMENT = ?, ACTIF = ?, "
                "MOYEN_NORME = ?, VERSION_LIGNE = VERSION_LIGNE + 1 WHERE CODE = ? AND VERSION_LIGNE = ? RETURNING CODE"));
            q->LierPositions(valeurs + QVariantList{code, n.VersionLigne});
        } else {
            q = Connexion().Requete(QStringLiteral(
                "INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, FIN_DE_MOIS, JOUR_PAIEMENT, ACTIF, MOYEN_NORME) "
                "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING CODE"));
            q->LierPositions(QVariantList{code} + valeurs);
        }
        q->Executer();
        NoterCreation(*q);
        // RETURNING yields a row only when one was written. An UPDATE whose code or version no
        // longer matches yields none, and raising here stops before the lines are replaced.
        if (q->Eof())
            throw EZov(Traduire(QStringLiteral(
                "Ce mode de règlement a été modifié par un autre poste depuis son ouverture. Rechargez-le avant d'enregistrer.")));
        q.reset();
        // The lines are deleted and inserted again rather than compared, so removed and renumbered
        // due dates need no special case.
        Connexion().Executer(QStringLiteral("DELETE FROM MODES_REGLEMENT_LIGNES WHERE MODE_REGLEMENT = ?"), {code});
        auto ins = Connexion().Requete(QStringLiteral(
            "INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, NB_JOURS, FIN_DE_MOIS, JOUR_PAIEMENT) "
            "VALUES (?, ?, ?, ?, ?, ?)"));
        for (const TxLigneMode& l : n.Lignes) {
            ins->LierPositions({code, l.Ordre, l.Pourcentage, l.NbJours, l.FinDeMois, IdOuNull(l.JourPaiement)});
            ins->Executer();
        }
    });
    // Reached only once the transaction has gone through, so a failed save never marks the
    // caller's record as existing.
    n.Existant = true;
    mode = n;
    return code;
}

void TxModesReglement::Supprimer(const QString& code)
{
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM MODES_REGLEMENT WHERE CODE = ?"), {Rogner(code)}); });
}

} // namespace zov
