/*
 * Closes the periods of the customer payments in order, months first and then the year that holds
 * them, and reports what was done. ProchainMois drives it all: it derives the next month from the
 * last closure stored, so progress lives in the database and an interrupted run resumes where it
 * stopped. Rattraper closes the years due, then the ended months of the current year, and stops as
 * soon as a closure returns 0, the sign that another workstation is at work. RattraperEtDire wraps
 * it to turn failures into a TxBilanRattrapage, whose texts are built at the end.
 */
#include "data/payments/Clotures.h"

#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Objet.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "core/ValeursSql.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Reglements.h"
#include "data/reference/Periodicites.h"
#include "platform/rtl/JournalErreurs.h"

#include <QVector>

#include <algorithm>

namespace zov {

namespace {

// The day a catch-up goes up to: the engine's, or a given day before it.
DateHeure Jour(DateHeure d)
{
    const DateHeure moteur = TxClotures::AujourdhuiMoteur();
    // Applying it again to its own result gives the same day, so the methods below can pass a day
    // already bounded to one another.
    return d.EstVide() || d.SansHeure() > moteur ? moteur : d.SansHeure();
}

QDate PremierDuMois(QDate d) { return QDate(d.year(), d.month(), 1); }
// Going through the first of the next month handles every length: for February 2024, 1 March less
// one day is 29 February.
QDate DernierDuMois(QDate d) { return PremierDuMois(d).addMonths(1).addDays(-1); }

DateHeure PlusAncienReglement()
{
    auto q = Connexion().Requete(QStringLiteral("SELECT MIN(DATE_REGLEMENT) FROM REGLEMENTS_CLIENTS"));
    // MIN over an empty table still returns one row, holding null, so callers test the date with
    // EstVide.
    return q->Ouvrir() ? q->Champ(0).Date().SansHeure() : DateHeure();
}

bool AnneeClose(int32_t annee)
{
    // A year is recognised by its first day alone, the 1 January that CloturerAnnee writes in DU.
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE' AND DU = ?"),
               {QDate(annee, 1, 1)}, 0)
           > 0;
}

qint64 Inserer(const QString& nature, QDate du, QDate au)
{
    // The three zeros only fill the columns: the database does the counting and totalling.
    auto q = Connexion().Requete(QStringLiteral(
        "INSERT INTO CLOTURES_REGLEMENTS (NATURE, DU, AU, NB, TOTAL, CUMUL) VALUES (?, ?, ?, 0, 0, 0) RETURNING ID_CLOTURE"));
    q->LierPositions({nature, du, au});
    q->Executer();
    return q->Champ(0).Entier64();
}

// Another workstation closing the same period, or validating payments, at
// the same moment: the year is left to it.
bool EstCourseClotures(const std::exception& e)
{
    // The unique key counts as a race too: the other workstation has then already written the row
    // of the same period.
    return EstConflitVerrou(e) || EstInterblocage(e) || EstCleUnique(e);
}

// Every payment token: no payment that changes what a closure counts is
// written elsewhere from here to the commit, and none is being written
// now (a lock conflict else).
void TenirJetons()
{
    auto q = Connexion().Requete(QStringLiteral("SELECT JETON FROM CLOTURES_REGLEMENTS_JETONS WITH LOCK"));
    // The empty body is deliberate: Firebird locks each row of a WITH LOCK query as it is fetched,
    // so the cursor has to be read to its end. Closing it keeps the locks, which last until the
    // transaction ends.
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
    }
    q->Fermer();
}

// The refusals of the schema are French already.
[[noreturn]] void Relancer(const std::exception& e)
{
    for (const char* nom : {"E_CLOTURE_PERIODE", "E_CHAINE_MODULE", "E_REGLEMENT_MOIS_CLOS", "E_CLOTURE_TETE", "E_ARCHIVE_CLOTURE"})
        if (EstExceptionBase(e, QString::fromLatin1(nom)))
            throw EZov(TxConnexion::TraduireErreur(e));
    // Rethrows the exception being handled, with its original type, so this function may only be
    // called from a catch block.
    throw;
}

} // namespace

// On 31 December 2025 the answer is 2024; on 1 January 2026 it becomes 2025.
int32_t TxClotures::DerniereAnneeACloturer(DateHeure date) { return Jour(date).VersDate().year() - 1; }

DateHeure TxClotures::DernierMoisClos()
{
    auto q = Connexion().Requete(QStringLiteral("SELECT MAX(AU) FROM CLOTURES_REGLEMENTS WHERE NATURE = 'MOIS'"));
    return q->Ouvrir() ? q->Champ(0).Date().SansHeure() : DateHeure();
}

DateHeure TxClotures::AujourdhuiMoteur()
{
    auto q = Connexion().Requete(QStringLiteral("SELECT CURRENT_DATE FROM RDB$DATABASE"));
    // The workstation's own date serves only when the query returns no row.
    return q->Ouvrir() ? q->Champ(0).Date().SansHeure() : DateHeure::Aujourdhui();
}

QString TxClotures::RefusMoisClos(DateHeure date)
{
    if (date.EstVide())
        return {};
    const DateHeure dernier = DernierMoisClos();
    // The last closed day itself is refused, whatever its time. With July closed, 31 July at 15:00
    // is refused and 1 August passes; that first open day is the one the message proposes, as
    // dernier + 1.
    if (dernier.EstVide() || date.SansHeure() > dernier)
        return {};
    const auto jour = [](DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); };
    const QDate d = date.VersDate();
    return Format(Traduire(QStringLiteral("Ce règlement est daté du %s : %s %d est clos, comme chaque mois jusqu'au %s, et ses "
                                          "règlements ne s'ajoutent, ne se modifient ni ne se suppriment plus. Datez-le du %s ou "
                                          "après ; un règlement d'un mois clos s'annule par un contre-règlement daté d'un mois "
                                          "ouvert, puis se ressaisit.")),
                  {jour(date), NomMois(d.month()), d.year(), jour(dernier), jour(dernier + 1)});
}

// The period is filled in even when the result is false because the month is still running; it
// stays empty only when there is neither a closure nor a payment. Callers must therefore test the
// result and not the dates.
bool TxClotures::ProchainMois(DateHeure& du, DateHeure& au, DateHeure date)
{
    du = DateHeure();
    au = DateHeure();
    const DateHeure jour = Jour(date);
    const DateHeure dernier = DernierMoisClos();
    QDate debut;
    if (!dernier.EstVide()) {
        // A closed month ends on its last day, so the next day is the first of a month. Months
        // without payments come up like the others, which leaves no gap between closures.
        debut = dernier.VersDate().addDays(1);
    } else {
        const DateHeure ancien = PlusAncienReglement();
        if (ancien.EstVide())
            return false;
        debut = PremierDuMois(ancien.VersDate());
    }
    du = DateHeure::Depuis(debut);
    au = DateHeure::Depuis(DernierDuMois(debut));
    // Strictly after: July is not over on the 31st, only from 1 August.
    return jour > au;
}

// Does not test that the month is over, nor that it is the next one due; the callers here get the
// date from ProchainMois first.
qint64 TxClotures::CloturerMois(DateHeure date)
{
    const QDate du = PremierDuMois(date.VersDate());
    const QDate au = DernierDuMois(du);
    // Read before DansTransaction, inside which the answer would be true in every case. It decides
    // whether a race may end as 0 or has to be thrown.
    const bool seule = !Connexion().DansUneTransaction();
    qint64 id = 0;
    try {
        Connexion().DansTransaction([&] {
            // Taken before the open payments are listed: one written between the list and the
            // closure would otherwise fall in a closed month without being validated.
            TenirJetons();
            QVector<qint64> ouverts;
            // Both bounds are included. Adding 0 to the key keeps Firebird from using its index
            // for the sort, and leaves the choice of index to the conditions.
            auto q = Connexion().Requete(QStringLiteral(
                "SELECT ID_REGLEMENT FROM REGLEMENTS_CLIENTS WHERE DATE_REGLEMENT BETWEEN ? AND ? AND VALIDE_LE IS NULL "
                "ORDER BY ID_REGLEMENT + 0"));
            q->LierPositions({du, au});
            for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
                ouverts.push_back(q->Champ(0).Entier64());
            // The ids are all collected and the cursor closed before Valider works on the same
            // payments.
            q->Fermer();
            if (!ouverts.isEmpty())
                TxReglements::Valider(ouverts, QStringLiteral("CLOTURE"));
            // Comes after the validation, so that the database counts payments already frozen. A
            // month with nothing to validate gets its row all the same.
            id = Inserer(QStringLiteral("MOIS"), du, au);
        });
    } catch (const EZov&) {
        // A refusal already worded for the user goes up as it is, without passing through the
        // sorting of database errors below.
        throw;
    } catch (const std::exception& e) {
        // Inside a year's transaction the year decides; alone, the month is
        // left to the workstation that closes it or writes a payment at the
        // same moment, as a year is.
        if (!seule)
            throw;
        if (EstCourseClotures(e))
            return 0;
        Relancer(e);
    }
    return id;
}

qint64 TxClotures::CloturerAnnee(int32_t annee, DateHeure date)
{
    const DateHeure jour = Jour(date);
    const QDate fin(annee, 12, 31);
    // The year's last day is still refused: 2025 can be closed from 1 January 2026.
    if (jour.VersDate() <= fin)
        throw EZov(Format(Traduire(QStringLiteral("L'année %d n'est pas finie : elle se clôture à partir du 1er janvier suivant.")),
                          {annee}));
    // Gives a clear message in the ordinary case; a closure made elsewhere after this test is
    // dealt with as a race in the catch below.
    if (AnneeClose(annee))
        throw EZov(Format(Traduire(QStringLiteral("L'année %d est déjà close.")), {annee}));
    const bool seule = !Connexion().DansUneTransaction();
    qint64 id = 0;
    try {
        Connexion().DansTransaction([&] {
            // The head of the payment chain is held first: two workstations
            // closing at once meet here, before either writes anything.
            auto tete = Connexion().Requete(QStringLiteral("SELECT UN FROM REGLEMENTS_CLIENTS_CHAINE WHERE UN = 1 FOR UPDATE WITH LOCK"));
            tete->Ouvrir();
            tete->Fermer();
            TenirJetons();
            DateHeure du;
            DateHeure au;
            // Each pass sees the month just inserted in this same transaction, which makes the
            // loop advance. With October 2025 closed last, it closes November and December, then
            // stops on January 2026, whose end is past fin. CloturerMois throws on a race here,
            // being inside a transaction, so its result needs no test.
            while (ProchainMois(du, au, jour) && au.VersDate() <= fin)
                CloturerMois(du);
            id = Inserer(QStringLiteral("ANNEE"), QDate(annee, 1, 1), fin);
        });
    } catch (const EZov&) {
        throw;
    } catch (const std::exception& e) {
        // Inside the caller's transaction, what the year wrote before is its
        // to undo: the race goes up to it.
        if (seule && EstCourseClotures(e))
            return 0;
        Relancer(e);
    }
    return id;
}

QVector<int32_t> TxClotures::AnneesARattraper(DateHeure date)
{
    QVector<int32_t> r;
    const DateHeure ancien = PlusAncienReglement();
    if (ancien.EstVide())
        return r;
    // With a first payment in 2023 and a day in March 2026, the years 2023 to 2025 are looked at
    // and those without a closure are kept.
    const int32_t derniere = DerniereAnneeACloturer(Jour(date));
    for (int32_t annee = ancien.VersDate().year(); annee <= derniere; ++annee)
        if (!AnneeClose(annee))
            r << annee;
    return r;
}

QVector<DateHeure> TxClotures::MoisARattraper(DateHeure date)
{
    QVector<DateHeure> r;
    const QDate jour = Jour(date).VersDate();
    DateHeure du;
    DateHeure au;
    // False covers two cases with nothing to do: no payment at all, or a next month that has not
    // ended.
    if (!ProchainMois(du, au, DateHeure::Depuis(jour)))
        return r;
    // Those of the years still to close go with their year.
    for (QDate d = std::max(du.VersDate(), QDate(jour.year(), 1, 1)); DernierDuMois(d) < jour; d = d.addMonths(1))
        r << DateHeure::Depuis(d);
    return r;
}

int TxClotures::Rattraper(DateHeure date) { return Rattraper(date, {}); }

int TxClotures::Rattraper(DateHeure date, const std::function<void(int32_t annee, int rang, int nombre)>& avant,
                          const std::function<void(int32_t annee, int rang, int nombre)>& archive,
                          const std::function<void(DateHeure du, int rang, int nombre)>& mois, bool archiver)
{
    // The dossier's own catch-up at the session's start, no person's save:
    // a closure whose answer is lost is done again at the next one.
    const TxTenuePoste tenue;
    // Fixed once, so that a run crossing midnight keeps the same day from start to finish.
    const DateHeure jour = Jour(date);
    int n = 0;
    bool cede = false;
    const QVector<int32_t> annees = AnneesARattraper(jour);
    for (const int32_t annee : annees) {
        if (AnneeClose(annee))
            continue; // closed meanwhile by another workstation
        if (avant)
            avant(annee, n + 1, int(annees.size()));
        // 0: another workstation is closing; the later periods are left to it too.
        if (CloturerAnnee(annee, jour) == 0) {
            // Closures have to follow one another, so the months of this year are given up as
            // well: they come after the year left to the other workstation.
            cede = true;
            break;
        }
        ++n;
    }
    // Then each month of this year as it ends, on its own: the transfer
    // that follows carries its head.
    const QVector<DateHeure> echus = cede ? QVector<DateHeure>() : MoisARattraper(jour);
    for (qsizetype i = 0; i < echus.size(); ++i) {
        DateHeure du;
        DateHeure au;
        // The list may have aged since it was made. If it holds January and February and another
        // workstation closes January, the next month due is February, not echus[0], and the run
        // stops.
        if (!ProchainMois(du, au, jour) || du != echus[i])
            break; // closed meanwhile by another workstation
        if (mois)
            mois(du, int(i + 1), int(echus.size()));
        if (CloturerMois(du) == 0)
            break;
    }
    // Reached even when nothing was closed or the run gave way, so an archive missing from an
    // earlier run is still written.
    if (archiver)
        TxArchivesReglements::EcrireManquantes(archive);
    return n;
}

TxBilanRattrapage TxClotures::RattraperEtDire(DateHeure date, const std::function<void(int32_t annee, int rang, int nombre)>& avant,
                                              const std::function<void(int32_t annee, int rang, int nombre)>& archive,
                                              const std::function<void(DateHeure du, int rang, int nombre)>& mois, bool archiver)
{
    TxBilanRattrapage b;
    // Takes the highest ids before the run; rows above them are what the bilan lists afterwards.
    // COALESCE gives 0 on an empty table, so its first rows are listed too.
    const auto derniers = [] {
        return std::pair<qint64, qint64>{
            Connexion().ScalaireInt64(QStringLiteral("SELECT COALESCE(MAX(ID_CLOTURE), 0) FROM CLOTURES_REGLEMENTS"), {}, 0),
            Connexion().ScalaireInt64(QStringLiteral("SELECT COALESCE(MAX(ID_ARCHIVE), 0) FROM ARCHIVES_REGLEMENTS"), {}, 0)};
    };
    const auto [cloture, archivee] = derniers();
    try {
        Rattraper(date, avant, archive, mois, archiver);
    } catch (const std::exception& e) {
        // Without the server none of the queries below could answer, so there is no bilan to
        // build.
        if (EstServeurPerdu(e))
            throw;
        DateHeure du;
        DateHeure au;
        // A second failure here must not replace the first, which is the one to tell.
        try {
            if (ProchainMois(du, au, date))
                b.EchecDu = du;
        } catch (const std::exception&) {
            // What is due stays unsaid: the failure is.
        }
        const QString quoi = b.EchecDu.EstVide()
                                 ? Traduire(QStringLiteral("règlements"))
                                 : Traduire(QStringLiteral("règlements ")) + NomPeriode(QStringLiteral("MOIS"), b.EchecDu);
        b.Echec = PhraseAvecCause(EchecDe(Traduire(QStringLiteral("La clôture")), TxObjet::Les(quoi)), e).Texte();
        // The log gets the raw error text when there is one, and the user's sentence otherwise.
        const TxEchec x = ClasserEchec(e);
        JournaliserErreur(QStringLiteral("Clôture des règlements"), x.Brut.isEmpty() ? x.Phrase.Texte() : x.Brut);
    }
    // What it closed and wrote: what came after the last ones of before.
    auto q = Connexion().Requete(QStringLiteral("SELECT NATURE, DU FROM CLOTURES_REGLEMENTS WHERE ID_CLOTURE > ? ORDER BY ID_CLOTURE"));
    // Run after a failure too: each year or month closed before it had its own transaction and
    // remains, so a bilan can hold closures and a failure together.
    q->LierPositions({QVariant::fromValue<qlonglong>(cloture)});
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        // Natures and Debuts grow together, and the same index in both describes one closure. The
        // trim matters because the nature is later compared exactly with MOIS and ANNEE.
        b.Natures << Rogner(q->Champ(0).Texte());
        b.Debuts << q->Champ(1).Date().SansHeure();
    }
    q.reset();
    auto a = Connexion().Requete(QStringLiteral("SELECT ANNEE FROM ARCHIVES_REGLEMENTS WHERE ID_ARCHIVE > ? ORDER BY ID_ARCHIVE"));
    a->LierPositions({QVariant::fromValue<qlonglong>(archivee)});
    for (bool ok = a->Ouvrir(); ok; ok = a->Suivant())
        b.Archives << a->Champ(0).Entier();
    return b;
}

void TxBilanRattrapage::Ajouter(const TxBilanRattrapage& autre)
{
    Natures += autre.Natures;
    Debuts += autre.Debuts;
    Archives += autre.Archives;
    // Copied even when empty: a later catch-up that succeeds wipes the failure of the one before,
    // while the closures of both add up.
    Echec = autre.Echec;
    EchecDu = autre.EchecDu;
}

QString TxBilanRattrapage::Texte() const
{
    // A failure takes the whole text; periods closed before it are not listed.
    if (!Echec.isEmpty())
        return Echec + u' '
               + Traduire(QStringLiteral("Elle se refait à la prochaine ouverture du dossier et au prochain transfert comptable ; "
                                         "jusque-là, le mois reste ouvert."));
    if (Natures.isEmpty() && Archives.isEmpty())
        return {};
    QStringList periodes;
    for (qsizetype i = 0; i < Natures.size(); ++i)
        periodes << TxClotures::NomPeriode(Natures[i], Debuts[i]);
    QString t;
    if (!periodes.isEmpty()) {
        // Commas between all but the last two: de mai 2025, de juin 2025 et de juillet 2025. A
        // single period is taken alone, as there is nothing to join.
        const QString liste = periodes.size() == 1 ? periodes.first()
                                                   : periodes.mid(0, periodes.size() - 1).join(QStringLiteral(", "))
                                                         + Traduire(QStringLiteral(" et ")) + periodes.last();
        t = Format(Traduire(QStringLiteral("Les règlements %s sont clos : ils ne s'ajoutent, ne se modifient ni ne se suppriment "
                                           "plus.")),
                   {liste});
    }
    for (const int32_t annee : Archives)
        t += (t.isEmpty() ? QString() : QStringLiteral(" "))
             + Format(Traduire(QStringLiteral("L'archive des règlements de %d est écrite ; elle part avec le prochain transfert "
                                              "comptable.")),
                      {annee});
    return t;
}

QString TxBilanRattrapage::Resume() const
{
    if (!Echec.isEmpty())
        return EchecDu.EstVide()
                   ? Traduire(QStringLiteral("La clôture des règlements n'a pas abouti : elle se refait à la prochaine ouverture."))
                   : Format(Traduire(QStringLiteral("La clôture des règlements %s n'a pas abouti : elle se refait à la prochaine "
                                                    "ouverture.")),
                            {TxClotures::NomPeriode(QStringLiteral("MOIS"), EchecDu)})
                         .Texte();
    if (Natures.isEmpty() && Archives.isEmpty())
        return {};
    // One closure without an archive makes a single sentence, short enough to be used whole.
    if (Natures.size() == 1 && Archives.isEmpty())
        return Texte();
    // The last month closed names how far it went.
    DateHeure fin;
    // The closures are in the order of their ids, so the last MOIS met is the latest. November,
    // December and then the year 2025 give December as the end and 3 as the count, the year
    // included.
    for (qsizetype i = 0; i < Natures.size(); ++i)
        if (Natures[i] == u"MOIS")
            fin = Debuts[i];
    const QString jusqua = fin.EstVide() ? QString() : TxClotures::NomPeriode(QStringLiteral("MOIS"), fin);
    return Format(TraduirePluriel(QStringLiteral("Clôtures à l'ouverture : les règlements sont clos jusqu'à la fin %s (%d clôture) ; "
                                                 "ils ne changent plus."),
                                  QStringLiteral("Clôtures à l'ouverture : les règlements sont clos jusqu'à la fin %s (%d clôtures) ; "
                                                 "ils ne changent plus."),
                                  int(Natures.size())),
                  {jusqua, int(Natures.size())});
}

TxVerificationClotures TxClotures::Verifier()
{
    // The check itself runs in the stored procedure; its one row is copied by position, so the
    // order of the SELECT and the indexes below must change together.
    TxVerificationClotures v;
    auto q = ConnexionCourante().Requete(
        QStringLiteral("SELECT R_NB, R_ID_ROMPU, R_RAISON, R_ROMPUE, R_NATURE, R_DU FROM SP_VERIFIER_CLOTURES"));
    try {
        if (q->Ouvrir()) {
            v.Nb = q->Champ(0).Entier();
            v.IdRompu = q->Champ(1).Entier64();
            v.Raison = Rogner(q->Champ(2).Texte());
            v.Rompue = q->Champ(3).Booleen(true);
            v.Nature = Rogner(q->Champ(4).Texte());
            v.Du = q->Champ(5).Date().SansHeure();
        }
    } catch (const EZov&) {
        throw;
    } catch (const std::exception& e) {
        // The schema's own refusals become an EZov with their translated text; other errors go up
        // unchanged.
        Relancer(e);
    }
    return v;
}

QString TxClotures::NomPeriode(const QString& nature, DateHeure du)
{
    if (du.EstVide())
        return {};
    const QDate d = du.VersDate();
    // Any nature other than ANNEE is named as a month.
    if (nature == u"ANNEE")
        return Format(Traduire(QStringLiteral("de l'année %d")), {d.year()});
    const QString mois = NomMois(d.month());
    // Chooses the French elision from the first letter, in lower case: avril, août and octobre
    // take d', juillet takes de. The emptiness test comes first because front() needs at least one
    // character.
    const bool voyelle = !mois.isEmpty() && QStringLiteral("aeiouéè").contains(mois.front());
    return Format(voyelle ? Traduire(QStringLiteral("d'%s %d")) : Traduire(QStringLiteral("de %s %d")), {mois, d.year()});
}

} // namespace zov
