/*
 * Checks a closures heads file against the dossier and tells the result in lines plus one Intact
 * flag. VerifierFichierTetes parses the bytes once, sets the flag from the file's own fingerprint,
 * then runs four comparisons in turn: closures, payment chain, this sending's files, first
 * sendings. They share the parsed file and the verdict, append their lines to it and can only
 * lower the flag. VerifierEnvoisGardes works the other way round, from the heads files the dossier
 * keeps, and looks for preceding sendings they name that are gone. Purges are consulted
 * throughout, since what a purge removed is not a defect.
 */
#include "data/payments/VerificationTetes.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "data/payments/Clotures.h"
#include "data/payments/FormesFichiers.h"
#include "data/payments/JournalPurges.h"
#include "data/payments/LignesEcarts.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace zov {

namespace {

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

// What a closure keeps for good, with the name a difference gives it. Its
// id enters its fingerprint: a closure deleted and written again under the
// same period has another.
struct TxChampCloture {
    // Position of the field in the list that ChampsTete builds and that a parsed closure holds in
    // Champs; both sides must use the same positions.
    int Rang;
    const char* Nom;
};
// The nature and the start are not in the table because they form the key that pairs two closures
// (see Cle): they are equal by construction. The order here is the order in which the differences
// of one closure are told.
constexpr TxChampCloture ChampsCompares[] = {{ctId, "identifiant"},
                                             {ctAu, "fin"},
                                             {ctNb, "règlements"},
                                             {ctTotal, "total"},
                                             {ctCumul, "cumul"},
                                             {ctCreeLe, "close le"},
                                             {ctChaineOrdre, "rang de la chaîne"},
                                             {ctChaineEmpreinte, "empreinte de la chaîne"},
                                             {ctEmpreinte, "empreinte"}};

// A line with too few fields reads as empty at the missing ranks instead of going out of bounds,
// and ValeurEcart then tells that value as « rien ».
QString Champ(const QStringList& l, int rang) { return rang < l.size() ? l[rang] : QString(); }

// Identifies a closure by nature and start only. Its end and its id stay out of the key, so a
// closure whose end or id changed is still paired and shows as a difference rather than as one
// missing and one added.
QString Cle(const TxTeteCloture& c) { return c.Nature + u'|' + DateFichier(c.Du); }

// The fields of a closure of the dossier as a read file gives them.
QStringList ChampsLus(TxTeteCloture c, bool nouvelle)
{
    // The callers pass the flag of the file's closure, so that the flag itself never makes a
    // difference. Joining the fields and splitting them again puts the dossier's values through
    // the same reading as the file's. The closure is taken by value, so the caller's stays as it
    // was.
    c.Nouvelle = nouvelle;
    return ChampsFichier(ChampsTete(c).join(u';'));
}

QString Difference(const QString& quoi, const QString& fichier, const QString& cote, const QString& autre)
{
    // The arguments follow the sentence, not the parameters: the other side's value comes before
    // `cote`. With 12 in the file and 11 in the dossier it gives « 12 » dans le fichier, « 11 »
    // dans le dossier.
    return Format(Traduire(QStringLiteral("%s %s dans le fichier, %s %s")), {quoi, ValeurEcart(fichier), ValeurEcart(autre), cote});
}

QString NomCloture(const QString& nature, DateHeure du)
{
    // ComparerAuDossier finds a closure's line again by this name followed by " : ", so
    // EcartsClotures must keep starting its lines with both.
    return Traduire(QStringLiteral("la clôture ")) + TxClotures::NomPeriode(nature, du);
}

QString NumeroAuRang(qint64 ordre)
{
    // Gives an empty string when no payment has this rank; ComparerChaine relies on that when it
    // words the bounds.
    return Rogner(ConnexionCourante().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE ORDRE_CHAINE = ?"),
                                                     {Id64(ordre)}, QString()));
}

// The point up to which a purge has taken payments away: last rank removed, its fingerprint and
// the date reached. When no row is read the rank stays 0 and the date invalid, and the callers
// take this as no purge.
struct TxAncre {
    qint64 Ordre = 0;
    QString Empreinte;
    QDate Au;
};

TxAncre Ancre()
{
    TxAncre a;
    auto q = ConnexionCourante().Requete(
        QStringLiteral("SELECT ANCRE_ORDRE, ANCRE_EMPREINTE, ANCRE_AU FROM REGLEMENTS_CLIENTS_CHAINE WHERE UN = 1"));
    if (q->Ouvrir()) {
        a.Ordre = q->Champ(0).Entier64();
        a.Empreinte = Rogner(q->Champ(1).Texte());
        a.Au = q->Champ(2).Date().VersDate();
    }
    return a;
}

// The payments a closure of the file counted, as the dossier holds them now.
QString EcartReglements(const TxTeteCloture& f, const QStringList& dossier)
{
    // When the recorded count or total already differs, EcartsClotures has told it from the two
    // closures; counting the payments again would only repeat it. What is left to find is a
    // closure that still agrees while the payments beneath it have changed.
    if (Champ(f.Champs, ctNb) != Champ(dossier, ctNb) || Champ(f.Champs, ctTotal) != Champ(dossier, ctTotal))
        return {};
    // Both bounds are included, and COALESCE turns the null sum of an empty period into 0, so a
    // period without payments compares as 0 rather than as null.
    auto q = ConnexionCourante().Requete(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(MONTANT), 0) FROM REGLEMENTS_CLIENTS "
                                                        "WHERE DATE_REGLEMENT BETWEEN ? AND ?"));
    q->LierPositions({f.Du.VersDate(), f.Au.VersDate()});
    if (!q->Ouvrir())
        return {};
    // Both sides are put in the same "count pour amount" form and compared as text, so the amount
    // must go through MontantFichier, the form the file's total is held against.
    const QString lus = Format(Traduire(QStringLiteral("%d pour %s")), {q->Champ(0).Entier(), MontantFichier(q->Champ(1).Devise())});
    const QString gardes = Format(Traduire(QStringLiteral("%d pour %s")), {f.Nb, Champ(f.Champs, ctTotal)});
    return lus == gardes ? QString()
                         : Difference(Traduire(QStringLiteral("ses règlements")), gardes, Traduire(QStringLiteral("dans le dossier")), lus);
}

// Each closure against the dossier's, then the dossier's that the file lacks.
void ComparerAuDossier(const TxFichierTetesLu& fichier, TxVerificationFichierTetes& v)
{
    const QVector<TxTeteCloture> dossier = TxTetesClotures::Clotures();
    // The recorded fields come first, with closures missing from the dossier reported; the loop
    // below then adds what a new count of the payments shows.
    QStringList ecarts = EcartsClotures(fichier.Clotures, dossier, Traduire(QStringLiteral("dans le dossier")), true);
    const TxAncre ancre = Ancre();
    QHash<QString, qsizetype> parPeriode;
    for (qsizetype i = 0; i < dossier.size(); ++i)
        parPeriode.insert(Cle(dossier[i]), i);
    // Highest closure id the file knows. A dossier closure with a greater id is passed over
    // further down: if the file ends at id 7, closure 9 is not reported, while closure 5 is when
    // the file lacks it.
    qint64 dernierId = 0;
    for (const TxTeteCloture& f : fichier.Clotures) {
        dernierId = std::max(dernierId, f.Id);
        const auto it = parPeriode.constFind(Cle(f));
        // A period a purge emptied is kept by its archive only.
        if (it == parPeriode.cend() || (ancre.Au.isValid() && f.Au.VersDate() <= ancre.Au))
            continue;
        // Reached only for a closure present on both sides and ending after the anchor's date.
        // With an anchor at 31 December, a month ending that day is skipped and the one ending 31
        // January is counted again.
        const QString e = EcartReglements(f, ChampsLus(dossier[*it], f.Nouvelle));
        if (e.isEmpty())
            continue;
        const QString tete = NomCloture(f.Nature, f.Du) + QStringLiteral(" : ");
        // A closure that already has a line gets the new difference appended to it. The heading
        // below counts the entries of this list as closures, so a second line for the same one
        // would make that number too high.
        const auto ligne = std::find_if(ecarts.begin(), ecarts.end(), [&](const QString& l) { return l.startsWith(tete); });
        if (ligne == ecarts.end())
            ecarts << tete + e;
        else
            *ligne += QStringLiteral(" ; ") + e;
    }
    QHash<QString, bool> dansLeFichier;
    for (const TxTeteCloture& f : fichier.Clotures)
        dansLeFichier.insert(Cle(f), true);
    for (const TxTeteCloture& d : dossier)
        if (!dansLeFichier.contains(Cle(d)) && d.Id <= dernierId)
            ecarts << Format(Traduire(QStringLiteral("%s : dans le dossier, pas dans le fichier (elle a été ajoutée depuis)")),
                             {NomCloture(d.Nature, d.Du)});
    const int nb = int(fichier.Clotures.size());
    if (ecarts.isEmpty()) {
        v.Lignes << Format(TraduirePluriel(QStringLiteral("Clôtures : %d dans le fichier, telle que le dossier la garde."),
                                           QStringLiteral("Clôtures : %d dans le fichier, chacune telle que le dossier la garde."), nb),
                           {nb});
        return;
    }
    const int n = int(ecarts.size());
    ListerEcarts(v.Lignes,
                 Format(TraduirePluriel(QStringLiteral("Clôtures : %d diffère du fichier :"),
                                        QStringLiteral("Clôtures : %d diffèrent du fichier :"), n),
                        {n}),
                 ecarts);
    // Left alone when all agrees: the flag may already be false because of the file's own
    // fingerprint, and must not be raised again here.
    v.Intact = false;
}

// A head of the payment chain the file keeps, with the periods it closes.
struct TxRepere {
    qint64 Ordre = 0;
    QString Empreinte;
    QString Premiere; // the oldest period whose head it is
    QString Derniere; // the latest
};

QVector<TxRepere> Reperes(const TxFichierTetesLu& fichier)
{
    QVector<TxRepere> r;
    // A rank of 0 means the closure carries no chain head, so there is nothing to compare for it.
    // ComparerChaine also counts on ranks above 0, since 0 is the rank of an absent anchor.
    for (const TxTeteCloture& c : fichier.Clotures)
        if (c.ChaineOrdre > 0) {
            const QString nom = TxClotures::NomPeriode(c.Nature, c.Du);
            r << TxRepere{c.ChaineOrdre, c.ChaineEmpreinte, nom, nom};
        }
    // The head at the time the file left is added after the closures, so that it also covers
    // payments made after the last closed period.
    if (fichier.ChaineOrdre > 0) {
        const QString nom = Traduire(QStringLiteral("du départ de ce fichier"));
        r << TxRepere{fichier.ChaineOrdre, fichier.ChaineEmpreinte, nom, nom};
    }
    // The sort must be stable: at equal rank the file's order is what makes Premiere and Derniere
    // the first and last names met, with the file's own departure after the closures.
    std::stable_sort(r.begin(), r.end(), [](const TxRepere& a, const TxRepere& b) { return a.Ordre < b.Ordre; });
    // Months without a new payment keep the same head: each rank once.
    QVector<TxRepere> uniques;
    // Heads at ranks 12 (January), 12 (February) and 15 (March) give two entries: 12, from January
    // to February, and 15.
    for (const TxRepere& x : r) {
        if (!uniques.isEmpty() && uniques.last().Ordre == x.Ordre)
            uniques.last().Derniere = x.Derniere;
        else
            uniques << x;
    }
    return uniques;
}

// The payment chain at every head the file keeps, lowest rank first: the
// first that no longer holds bounds the payments rewritten since.
void ComparerChaine(const TxFichierTetesLu& fichier, TxVerificationFichierTetes& v)
{
    const TxAncre ancre = Ancre();
    const TxRepere* tenu = nullptr;
    int compares = 0;
    for (const TxRepere& r : Reperes(fichier)) {
        if (r.Ordre < ancre.Ordre)
            continue; // under a purge's anchor: its archive keeps them
        QString lue;
        bool trouve = true;
        // The anchor holds the fingerprint of the last purged rank, so a head at that very rank is
        // compared with it and not looked up among the payments. Without a purge the anchor's rank
        // is 0, which no head has.
        if (r.Ordre == ancre.Ordre) {
            lue = ancre.Empreinte;
        } else {
            auto q = ConnexionCourante().Requete(QStringLiteral("SELECT EMPREINTE FROM REGLEMENTS_CLIENTS WHERE ORDRE_CHAINE = ?"));
            q->LierPositions({Id64(r.Ordre)});
            trouve = q->Ouvrir();
            if (trouve)
                lue = Rogner(q->Champ(0).Texte());
        }
        ++compares;
        // Hexadecimal digits are compared without regard to case. A missing row never counts as a
        // match, even if the file's fingerprint were empty.
        if (trouve && lue.compare(r.Empreinte, Qt::CaseInsensitive) == 0) {
            tenu = &r;
            continue;
        }
        v.Intact = false;
        // A missing rank is told apart from a changed fingerprint: the first means a deleted
        // payment, the second a rewritten one.
        if (!trouve) {
            v.Lignes << Format(Traduire(QStringLiteral("Règlements : le rang %d de leur chaîne, tête %s que garde le fichier, manque "
                                                       "au dossier : un règlement validé a été supprimé depuis le départ de ce "
                                                       "fichier.")),
                               {r.Ordre, r.Premiere});
            return;
        }
        // The rewritten payment lies after the last head that held and after the anchor. If the
        // head at 12 held and the one at 15 fails, the range is 13 to 15; with no head held and an
        // anchor at 5, it starts at 6.
        const qint64 premierRang = std::max((tenu ? tenu->Ordre : 0) + 1, ancre.Ordre + 1);
        const QString premier = NumeroAuRang(premierRang);
        const QString dernier = NumeroAuRang(r.Ordre);
        // Falls back to a single number when one end has none or when both are the same, so the
        // sentence never shows an empty bound.
        const QString bornes = premier.isEmpty() || dernier.isEmpty() || premier == dernier
                                   ? (dernier.isEmpty() ? premier : dernier)
                                   : Format(Traduire(QStringLiteral("%s à %s")), {premier, dernier});
        const QString entre = tenu ? Format(Traduire(QStringLiteral("entre la tête %s et celle %s")), {tenu->Derniere, r.Premiere})
                                   : Format(Traduire(QStringLiteral("jusqu'à la tête %s")), {r.Premiere});
        // One rank only: « du rang 9 », never « des rangs 9 à 9 ».
        const QString rangs = premierRang == r.Ordre
                                  ? Format(Traduire(QStringLiteral("du rang %d")), {r.Ordre})
                                  : Format(Traduire(QStringLiteral("des rangs %d à %d")), {premierRang, r.Ordre});
        v.Lignes << Format(Traduire(QStringLiteral("Règlements : au rang %d de leur chaîne (%s), empreinte %s dans le fichier, %s dans "
                                                   "le dossier : un règlement validé %s (%s), %s, a été réécrit depuis le départ "
                                                   "de ce fichier.")),
                           {r.Ordre, dernier, ValeurEcart(r.Empreinte), ValeurEcart(lue), rangs, bornes, entre});
        return;
    }
    if (compares == 1)
        v.Lignes << Format(Traduire(QStringLiteral("Règlements : leur chaîne redonne, au rang %d que garde le fichier, "
                                                   "l'empreinte qu'il porte.")),
                           {QVariant::fromValue<qlonglong>(tenu ? tenu->Ordre : 0)});
    else if (compares > 1)
        v.Lignes << Format(Traduire(QStringLiteral("Règlements : leur chaîne redonne, aux %d rangs que garde le fichier "
                                                   "(le dernier : %d), l'empreinte qu'il y porte.")),
                           {compares, QVariant::fromValue<qlonglong>(tenu ? tenu->Ordre : 0)});
}

// Splits what the dossier keeps of one sending: the bytes of its heads file go to `tetes`, the
// others are returned with a fingerprint computed now from their stored bytes. The heads file is
// left out of the list even when `tetes` is null. An empty list together with empty bytes is how
// both callers recognise a sending that is gone.
QVector<TxFichierEnvoye> FichiersGardes(qint64 idTransfert, QByteArray* tetes)
{
    QVector<TxFichierEnvoye> r;
    auto q = ConnexionCourante().Requete(QStringLiteral("SELECT F.NOM_FICHIER, F.FICHIER, CASE WHEN ") + TxTetesClotures::ConditionFichierTetes()
                                         + QStringLiteral(" THEN 1 ELSE 0 END FROM TRANSFERTS_COMPTA_FICHIERS F WHERE F.ID_TRANSFERT = ? "
                                                          "ORDER BY F.ID_FICHIER + 0"));
    q->LierPositions({Id64(idTransfert)});
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        const QByteArray octets = q->Champ(1).Octets();
        if (q->Champ(2).Entier() == 1) {
            if (tetes)
                *tetes = octets;
            continue;
        }
        r << TxFichierEnvoye{Rogner(q->Champ(0).Texte()), EmpreinteFichier(octets)};
    }
    return r;
}

// The files a sending names against those the dossier keeps of it.
QStringList EcartsFichiers(const QVector<TxFichierEnvoye>& nommes, const QVector<TxFichierEnvoye>& gardes)
{
    QStringList r;
    for (const TxFichierEnvoye& f : nommes) {
        // Files are paired by their exact name, so a renamed file is told as no longer kept.
        const auto it = std::find_if(gardes.cbegin(), gardes.cend(), [&](const TxFichierEnvoye& g) { return g.Nom == f.Nom; });
        if (it == gardes.cend())
            r << Format(Traduire(QStringLiteral("%s : nommé par le fichier, le dossier ne le garde plus")), {f.Nom});
        else if (it->Empreinte.compare(f.Empreinte, Qt::CaseInsensitive) != 0)
            r << Format(Traduire(QStringLiteral("%s : empreinte %s dans le fichier, %s dans le dossier")),
                        {f.Nom, ValeurEcart(f.Empreinte), ValeurEcart(it->Empreinte)});
    }
    return r;
}

// This sending's files, and the closures file itself, as the dossier keeps them.
void ComparerEnvoi(const QByteArray& octets, const TxFichierTetesLu& fichier, TxVerificationFichierTetes& v)
{
    const TxEnvoi& e = fichier.Envois.Envoi;
    // Without a positive id the file names no sending to look up; no line is added and the verdict
    // stays as it is.
    if (e.IdTransfert <= 0)
        return;
    QByteArray tetes;
    const QVector<TxFichierEnvoye> gardes = FichiersGardes(e.IdTransfert, &tetes);
    const QString nom = Format(Traduire(QStringLiteral("le transfert du %s au %s parti le %s")),
                               {DateFichier(fichier.Du), DateFichier(fichier.Au), HorodatageFichier(e.PartiLe)});
    if (gardes.isEmpty() && tetes.isEmpty()) {
        // A purge that reaches the end of the transfer explains the absence, so the verdict is not
        // lowered. Without one, the absence counts as a difference.
        if (const TxPurgeFaite purge = PurgeJusqua(fichier.Au); purge.Id > 0) {
            v.Lignes << Format(Traduire(QStringLiteral("Envoi : le dossier ne garde plus %s : %s l'a retiré, et la copie du "
                                                       "comptable est la seule qui reste.")),
                               {nom, NommerPurge(purge)});
            return;
        }
        v.Lignes << Format(Traduire(QStringLiteral("Envoi : le dossier ne garde pas %s : ce fichier n'est pas le sien, ou ce transfert a "
                                                   "été supprimé hors de toute purge.")),
                           {nom});
        v.Intact = false;
        return;
    }
    QStringList ecarts = EcartsFichiers(e.Fichiers, gardes);
    // Compares the raw bytes, so a change that parsing would not show still counts, as does a
    // heads file gone while the others remain. It goes to the front because ListerEcarts shows
    // only the first ten.
    if (tetes != octets)
        ecarts.prepend(Traduire(QStringLiteral("ce fichier des têtes n'est plus, octet pour octet, celui qui est parti")));
    if (ecarts.isEmpty()) {
        v.Lignes << Format(TraduirePluriel(QStringLiteral("Envoi : %s, que le dossier garde tel qu'il est parti, avec son autre fichier."),
                                           QStringLiteral("Envoi : %s, que le dossier garde tel qu'il est parti, avec ses %d autres "
                                                          "fichiers."),
                                           int(e.Fichiers.size())),
                           {nom, int(e.Fichiers.size())});
        return;
    }
    ListerEcarts(v.Lignes, Format(Traduire(QStringLiteral("Envoi : %s n'est plus ce que garde le dossier :")), {nom}), ecarts);
    v.Intact = false;
}

// A retransfer's first sendings: their files as the dossier keeps them,
// and their closures against this file's.
void ComparerPremiersEnvois(const TxFichierTetesLu& fichier, TxVerificationFichierTetes& v)
{
    // Each first sending gets its own line or section, and one that is gone or differs does not
    // stop the next from being checked.
    for (const TxEnvoi& p : fichier.Envois.PremiersEnvois) {
        QByteArray tetes;
        const QVector<TxFichierEnvoye> gardes = FichiersGardes(p.IdTransfert, &tetes);
        const QString cote = Format(Traduire(QStringLiteral("au premier envoi du %s")), {HorodatageFichier(p.PartiLe)});
        const QString nom = Format(Traduire(QStringLiteral("le transfert du %s au %s parti le %s")),
                                   {DateFichier(p.Du), DateFichier(p.Au), HorodatageFichier(p.PartiLe)});
        // Gone from the dossier: by a purge, which says so, or outside the program.
        if (gardes.isEmpty() && tetes.isEmpty()) {
            const TxPurgeFaite purge = PurgeJusqua(p.Au);
            if (purge.Id > 0) {
                v.Lignes << Format(Traduire(QStringLiteral("Premier envoi : %s, que ce fichier nomme, n'est plus dans le dossier : "
                                                           "%s l'a retiré, et la copie du comptable est la seule qui reste.")),
                                   {nom, NommerPurge(purge)});
            } else {
                v.Lignes << Format(Traduire(QStringLiteral("Premier envoi : %s, que ce fichier nomme, n'est plus dans le dossier, et "
                                                           "aucune purge ne l'a retiré : ses fichiers ont été supprimés hors du "
                                                           "logiciel.")),
                                   {nom});
                v.Intact = false;
            }
            continue;
        }
        QStringList ecarts = EcartsFichiers(p.Fichiers, gardes);
        // The heads file kept from the first sending is parsed again and its closures compared
        // with this file's. Closures it lacks are not reported (the false argument), as the
        // retransfer may carry ones that did not exist at the time.
        if (!tetes.isEmpty())
            ecarts << EcartsClotures(fichier.Clotures, LireTetes(QString::fromUtf8(tetes)).Clotures, cote, false);
        if (ecarts.isEmpty()) {
            v.Lignes << Format(Traduire(QStringLiteral("Premier envoi : %s, que ce retransfert reprend sans écart.")), {nom});
            continue;
        }
        const int n = int(ecarts.size());
        ListerEcarts(v.Lignes,
                     Format(TraduirePluriel(QStringLiteral("Premier envoi : %s, %d écart :"), QStringLiteral("Premier envoi : %s, %d écarts :"),
                                            n),
                            {nom, n}),
                     ecarts);
        v.Intact = false;
    }
}

} // namespace

// Pairs the closures by nature and start and gives one line per closure that differs, its fields
// separated by " ; ". `cote` is the phrase that names the other side, and `manquantes` tells
// whether a closure absent from that side is a difference. An empty list means that no difference
// was found.
QStringList EcartsClotures(const QVector<TxTeteCloture>& fichier, const QVector<TxTeteCloture>& autre, const QString& cote,
                           bool manquantes)
{
    QHash<QString, qsizetype> parPeriode;
    for (qsizetype i = 0; i < autre.size(); ++i)
        parPeriode.insert(Cle(autre[i]), i);
    QStringList r;
    for (const TxTeteCloture& f : fichier) {
        const QString nom = NomCloture(f.Nature, f.Du);
        const auto it = parPeriode.constFind(Cle(f));
        if (it == parPeriode.cend()) {
            if (manquantes)
                r << Format(Traduire(QStringLiteral("%s : dans le fichier, plus %s (elle a été supprimée)")), {nom, cote});
            continue;
        }
        const QStringList a = ChampsLus(autre[*it], f.Nouvelle);
        QStringList champs;
        // The fields are compared as text, in the form they have in the file: equal amounts
        // written in two ways would count as different.
        for (const TxChampCloture& c : ChampsCompares)
            if (Champ(f.Champs, c.Rang) != Champ(a, c.Rang))
                champs << Difference(Traduire(QString::fromUtf8(c.Nom)), Champ(f.Champs, c.Rang), cote, Champ(a, c.Rang));
        if (!champs.isEmpty())
            r << nom + QStringLiteral(" : ") + champs.join(QStringLiteral(" ; "));
    }
    return r;
}

TxVerificationEnvois VerifierEnvoisGardes()
{
    TxVerificationEnvois v;
    struct TxGarde {
        qint64 IdTransfert;
        DateHeure PartiLe;
        QByteArray Tetes;
    };
    // The rows are all read before the loop, which runs other queries for each of them; the block
    // ends this query first.
    QVector<TxGarde> gardes;
    {
        // Every head file of every sending, in one pass over the files: « + 0 »
        // keeps that path whatever the statistics say of the two tables.
        auto q = ConnexionCourante().Requete(QStringLiteral("SELECT T.ID_TRANSFERT, T.CREE_LE, F.FICHIER FROM TRANSFERTS_COMPTA_FICHIERS F "
                                                            "JOIN TRANSFERTS_COMPTA T ON T.ID_TRANSFERT = F.ID_TRANSFERT + 0 WHERE ")
                                             + TxTetesClotures::ConditionFichierTetes() + QStringLiteral(" ORDER BY F.ID_TRANSFERT, F.ID_FICHIER"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            gardes.push_back({q->Champ(0).Entier64(), q->Champ(1).Date(), q->Champ(2).Octets()});
    }
    QSet<qint64> purgees;
    for (const TxGarde& g : gardes) {
        const TxEnvoiPrecedent p = LireTetes(QString::fromUtf8(g.Tetes)).Envois.Precedent;
        if (!p.Dit)
            continue;
        // Counts the heads files that say what preceded them, including those that give no sending
        // id and have nothing to look up.
        ++v.Nb;
        const TxEnvoi& e = p.Envoi;
        if (e.IdTransfert <= 0)
            continue;
        // Only the presence of files is tested here; their content is not compared.
        const int nb = ConnexionCourante().ScalaireEntier(
            QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA_FICHIERS F WHERE F.ID_TRANSFERT = ?"), {Id64(e.IdTransfert)}, 0);
        if (nb > 0)
            continue;
        // A purge takes the sendings of the periods it reaches.
        if (PurgeJusqua(e.Au).Id > 0) {
            // A set, because several sendings can name the same preceding one: two files naming
            // sending 4 count as one purged sending.
            purgees.insert(e.IdTransfert);
            continue;
        }
        v.Defauts << Format(Traduire(QStringLiteral("le transfert du %s au %s, parti le %s, que nomme comme le précédent celui "
                                                    "parti le %s, n'est plus dans le dossier, et aucune purge ne l'a retiré")),
                            {DateFichier(e.Du), DateFichier(e.Au), HorodatageFichier(e.PartiLe), HorodatageFichier(g.PartiLe)});
    }
    if (!purgees.isEmpty())
        v.Purges = Format(TraduirePluriel(QStringLiteral("%d envoi retiré par une purge"), QStringLiteral("%d envois retirés par une purge"),
                                          int(purgees.size())),
                          {int(purgees.size())});
    return v;
}

TxVerificationFichierTetes VerifierFichierTetes(const QByteArray& octets)
{
    TxVerificationFichierTetes v;
    const QString texte = QString::fromUtf8(octets);
    const TxFichierTetesLu fichier = LireTetes(texte);
    // Decoding replaces invalid UTF-8 by a substitute character, so different bytes could give the
    // same text. Encoding the text again and comparing it with the input refuses such a file, and
    // the check stops before anything is read from the dossier.
    if (!fichier.Valide || texte.toUtf8() != octets) {
        v.Lignes << Traduire(QStringLiteral("Ce fichier n'est pas un fichier des têtes des clôtures : sa première ligne, celle de "
                                            "ses colonnes ou celle de son empreinte manque."));
        return v;
    }
    // The starting verdict is the file's own fingerprint. The comparisons run even when it is
    // wrong, so that the differences with the dossier are still named.
    v.Intact = fichier.EmpreinteJuste;
    v.Lignes << Format(Traduire(fichier.EmpreinteJuste
                                    ? QStringLiteral("Fichier : têtes des clôtures du transfert du %s au %s, qui redonne son "
                                                     "empreinte.")
                                    : QStringLiteral("Fichier : têtes des clôtures du transfert du %s au %s, qui ne redonne plus "
                                                     "son empreinte : il a été modifié depuis son départ.")),
                       {DateFichier(fichier.Du), DateFichier(fichier.Au)});
    ComparerAuDossier(fichier, v);
    ComparerChaine(fichier, v);
    ComparerEnvoi(octets, fichier, v);
    ComparerPremiersEnvois(fichier, v);
    return v;
}

} // namespace zov
