/*
 * Compares the archive of a closed year's customer payments with what the dossier holds now, and
 * tells each difference as a translated line. EcartsArchive rebuilds the closure's archive from
 * the database, pairs the lines by payment number and compares them field by field.
 * VerifierFichierArchive first checks a file's form and finds its year's closure, then weighs
 * fingerprints and payments, adding lines to a report and lowering a single verdict.
 * NumeroDuRangArchive searches the stored archives for the payment that held a given rank. All of
 * them only read the database.
 */
#include "data/payments/EcartsArchives.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/LignesEcarts.h"
#include "data/payments/MoyensPaiement.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace zov {

namespace {

// What a closed payment keeps for good, with the name a difference gives it.
struct TxChampFige {
    int Rang;
    const char* Nom;
};
// The order here is the order in which a payment's differences are told. Customer and documents
// paid are left out because EcartsArchive compares them by looser rules than plain equality.
constexpr TxChampFige ChampsFiges[] = {{caOrdre, "rang"},          {caNature, "nature"},       {caDate, "date"},
                                       {caMontant, "montant"},     {caMoyen, "moyen"},         {caReference, "référence"},
                                       {caAnnule, "règlement annulé"}, {caValideLe, "validation"}, {caGeste, "geste"},
                                       {caEmpreinte, "empreinte"}};

// A line with too few columns reads as empty fields instead of going out of range, so a missing
// column shows up as a difference from a filled one.
QString Champ(const QStringList& l, int rang) { return rang < l.size() ? l[rang] : QString(); }

// An empty value is told as a word, since empty quotes would be hard to read in a sentence. A
// payment means with a known code shows its label, then the code; an unknown code shows alone.
QString Valeur(int rang, const QString& v, const QHash<QString, QString>& normes)
{
    if (v.isEmpty())
        return Traduire(QStringLiteral("rien"));
    if (rang == caMoyen && normes.contains(v))
        return QStringLiteral("« %1 (%2) »").arg(normes.value(v), v);
    // A fingerprint is told by its first digits.
    if (rang == caEmpreinte && v.size() > 12)
        return QStringLiteral("« %1… »").arg(v.left(12));
    return QStringLiteral("« %1 »").arg(v);
}

QHash<QString, QString> LibellesNormes()
{
    QHash<QString, QString> r;
    for (const TxCodeLibelle& n : TxMoyensPaiement::Normes())
        r.insert(n.Code, n.Libelle);
    return r;
}

// The customer as a line names it: « DUPONT (Jean Dupont) ».
QString ClientDe(const QStringList& l)
{
    const QString code = Champ(l, caCodeClient);
    const QString nom = Champ(l, caClient);
    // Without this test a customer whose name is his code would read « DUPONT (DUPONT) ».
    return nom.isEmpty() || nom == code ? code : QStringLiteral("%1 (%2)").arg(code, nom);
}

// Fingerprints are compared as plain text, so case has to be levelled first; EstEmpreinte accepts
// lowercase letters only.
QString EnMinuscules(const QString& empreinte) { return Rogner(empreinte).toLower(); }

// What a payment posed, by document, as « Documents payés » carries it.
QHash<QString, Monnaie> Poses(const QString& documents)
{
    QHash<QString, Monnaie> r;
    // Several lines for one document add up: 30 then 20 on the same number count as 50, so a
    // payment posed in two parts compares equal to one posed at once.
    for (const TxDocumentPaye& d : LireDocumentsPayes(documents))
        r[d.Numero] += d.Montant;
    return r;
}

// Whether the dossier still pays what the archive says the payment paid: each
// document at least what it posed there, of the same sign (a validated
// payment may still post later what it had not posed).
bool EstAnnule(const QString& numero)
{
    // R is the payment with this number and A the one that cancels it. A cancellation not yet
    // validated does not count.
    return ConnexionCourante().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS A JOIN REGLEMENTS_CLIENTS R "
                                                             "ON R.ID_REGLEMENT = A.ID_ANNULE WHERE R.NUMERO = ? AND A.VALIDE_LE IS NOT NULL"),
                                              {numero}, 0)
           > 0;
}

// For an archived 100, 120 in the dossier passes and 80 fails; for -100, -120 passes and -80
// fails, hence the comparison reversed for negative amounts. Documents found only in the dossier
// are not looked at, and an archive line that paid nothing passes.
bool PaieEncore(const QString& archive, const QString& dossier)
{
    const QHash<QString, Monnaie> avant = Poses(archive);
    const QHash<QString, Monnaie> maintenant = Poses(dossier);
    for (auto it = avant.cbegin(); it != avant.cend(); ++it) {
        const auto m = maintenant.constFind(it.key());
        if (m == maintenant.cend())
            return false;
        const bool negatif = *it < Monnaie();
        if ((*m < Monnaie()) != negatif || (negatif ? *m > *it : *m < *it))
            return false;
    }
    return true;
}

bool EstEmpreinte(const QString& e)
{
    static const QRegularExpression forme(QStringLiteral("^[0-9a-f]{64}$"));
    return forme.match(e).hasMatch();
}

struct TxClotureAnnee {
    qint64 Id = 0;
    QString Empreinte;
};

// A year's closure is found by its first day: 2023 looks for a DU of 1 January 2023. Id stays 0
// when there is none, which the caller tests.
TxClotureAnnee ClotureDeLAnnee(int32_t annee)
{
    TxClotureAnnee c;
    auto q = ConnexionCourante().Requete(
        QStringLiteral("SELECT ID_CLOTURE, EMPREINTE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE' AND DU = ?"));
    q->LierPositions({QDate(annee, 1, 1)});
    if (q->Ouvrir()) {
        c.Id = q->Champ(0).Entier64();
        c.Empreinte = EnMinuscules(q->Champ(1).Texte());
    }
    return c;
}

} // namespace

QStringList EcartsArchive(const TxArchiveLue& archive, qint64 idCloture, const QString& source, int max)
{
    // The dossier's side is written in the archive's own text form and read back by the same
    // reader, so that both sides have the same columns and can be compared as strings.
    const TxArchiveLue dossier = LireArchive(TxArchivesReglements::Construire(idCloture));
    QHash<QString, qsizetype> parNumero;
    for (qsizetype i = 0; i < dossier.Lignes.size(); ++i)
        parNumero.insert(Champ(dossier.Lignes[i], caNumero), i);
    // Without a chain row the anchor date stays invalid, and no missing payment can then be
    // excused as purged.
    qint64 ancreOrdre = 0;
    QDate ancreAu;
    {
        auto q = ConnexionCourante().Requete(QStringLiteral("SELECT ANCRE_ORDRE, ANCRE_AU FROM REGLEMENTS_CLIENTS_CHAINE WHERE UN = 1"));
        if (q->Ouvrir()) {
            ancreOrdre = q->Champ(0).Entier64();
            ancreAu = q->Champ(1).Date().VersDate();
        }
    }
    const QHash<QString, QString> normes = LibellesNormes();
    // A code the dossier no longer gives any third party: the customer's
    // code was changed since, and his name tells whether he is the same.
    QHash<QString, bool> codesConnus;
    // The answer is kept by code, so a customer with many differing payments costs one query.
    const auto codeConnu = [&](const QString& code) {
        const auto it = codesConnus.constFind(code);
        if (it != codesConnus.cend())
            return *it;
        const bool connu =
            ConnexionCourante().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE = ?"), {code}, 0) > 0;
        codesConnus.insert(code, connu);
        return connu;
    };
    QStringList r;
    // A max of 0 or less means no limit. Each turn of the loops adds at most one entry, so testing
    // before each line stops the list at exactly max.
    const auto plein = [&] { return max > 0 && r.size() >= max; };
    QSet<QString> vus;
    for (const QStringList& l : archive.Lignes) {
        if (plein())
            return r;
        const QString numero = Champ(l, caNumero);
        vus.insert(numero);
        const auto it = parNumero.constFind(numero);
        if (it == parNumero.cend()) {
            // A purge takes away, under its anchor, payments of closed and
            // archived years: the archive is then their only record.
            bool ok = false;
            const qint64 ordre = Champ(l, caOrdre).toLongLong(&ok);
            const QDate date = QDate::fromString(Champ(l, caDate), QStringLiteral("dd/MM/yyyy"));
            // Both rank and date must fall under the anchor. With an anchor at rank 500 and
            // 31/12/2020, a missing payment of rank 480 dated 15/06/2019 is passed over, while
            // rank 510 or a date in 2021 is reported as deleted. An unreadable rank or date is
            // reported too.
            if (ok && ordre <= ancreOrdre && ancreAu.isValid() && date.isValid() && date <= ancreAu)
                continue;
            r << Format(Traduire(QStringLiteral("%s : dans %s, plus dans le dossier (il a été supprimé)")), {numero, source});
            continue;
        }
        const QStringList& d = dossier.Lignes[*it];
        QStringList champs;
        for (const TxChampFige& f : ChampsFiges) {
            const QString a = Champ(l, f.Rang);
            const QString b = Champ(d, f.Rang);
            if (a != b)
                champs << Format(Traduire(QStringLiteral("%s %s dans %s, %s dans le dossier")),
                                 {Traduire(QString::fromUtf8(f.Nom)), Valeur(f.Rang, a, normes), source,
                                  Valeur(f.Rang, b, normes)});
        }
        // What it paid: a document it paid that it no longer pays, or pays
        // less; its cancellation, validated, takes back what it posed.
        if (!PaieEncore(Champ(l, caDocuments), Champ(d, caDocuments)) && !EstAnnule(numero))
            champs << Format(Traduire(QStringLiteral("%s %s dans %s, %s dans le dossier")),
                             {Traduire(QStringLiteral("documents payés")), Valeur(caDocuments, Champ(l, caDocuments), normes), source,
                              Valeur(caDocuments, Champ(d, caDocuments), normes)});
        // A changed code is no difference when no third party holds the old one any more and the
        // name is the same: the customer was renamed. If someone still holds the old code, the
        // payment is reported even under an equal name, as it may have moved to another customer.
        if (Champ(l, caCodeClient) != Champ(d, caCodeClient)
            && (codeConnu(Champ(l, caCodeClient)) || Champ(l, caClient) != Champ(d, caClient)))
            champs << Format(Traduire(QStringLiteral("%s %s dans %s, %s dans le dossier")),
                             {Traduire(QStringLiteral("client")), QStringLiteral("« %1 »").arg(ClientDe(l)), source,
                              QStringLiteral("« %1 »").arg(ClientDe(d))});
        // All the differences of a payment are joined into one entry, so the size of the result
        // counts payments, not fields.
        if (!champs.isEmpty())
            r << numero + QStringLiteral(" : ") + champs.join(QStringLiteral(" ; "));
    }
    // The second pass finds what the first cannot: payments of the dossier whose number was not
    // met in the archive.
    for (const QStringList& d : dossier.Lignes) {
        if (plein())
            return r;
        const QString numero = Champ(d, caNumero);
        if (!vus.contains(numero))
            r << Format(Traduire(QStringLiteral("%s : dans le dossier, pas dans %s (il a été ajouté à l'année close)")),
                        {numero, source});
    }
    return r;
}

// Returns an empty string and a year of 0 when no stored archive has the rank. Archives are read
// from the oldest year on and the first match wins; the rank is compared as text, so it must be
// written as QString::number writes it.
QString NumeroDuRangArchive(qint64 ordre, int32_t& annee)
{
    annee = 0;
    const QString rang = QString::number(ordre);
    auto q = ConnexionCourante().Requete(QStringLiteral("SELECT ANNEE, FICHIER FROM ARCHIVES_REGLEMENTS ORDER BY ANNEE"));
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        const TxArchiveLue a = LireArchive(QString::fromUtf8(q->Champ(1).Octets()));
        for (const QStringList& l : a.Lignes)
            if (Champ(l, caOrdre) == rang) {
                annee = q->Champ(0).Entier();
                return Champ(l, caNumero);
            }
    }
    return {};
}

TxVerificationFichierArchive VerifierFichierArchive(const QByteArray& octets, const QString& empreinteGardee)
{
    TxVerificationFichierArchive v;
    const QString texte = QString::fromUtf8(octets);
    const TxArchiveLue fichier = LireArchive(texte);
    // Decoding replaces invalid UTF-8 bytes, so encoding the text again would not give the same
    // bytes. Such a file is refused even if its header lines can be read, because the fingerprint
    // below is taken from the text and has to speak for the bytes.
    if (!fichier.Valide || texte.toUtf8() != octets) {
        v.Lignes << Traduire(QStringLiteral("Ce fichier n'est pas une archive des règlements clients : sa première ligne ou celle "
                                            "de ses colonnes manque."));
        return v;
    }
    v.Annee = fichier.Annee;
    // The year comes from the file itself and picks the closure for all that follows. Without that
    // closure there is nothing to compare, so the report ends there.
    const TxClotureAnnee cloture = ClotureDeLAnnee(fichier.Annee);
    if (cloture.Id <= 0) {
        v.Lignes << Format(Traduire(QStringLiteral("Le dossier n'a pas de clôture de l'année %d : ce fichier n'est pas le sien, "
                                                   "ou sa clôture a été supprimée.")),
                           {fichier.Annee});
        return v;
    }
    // Each check can only lower this, and a failed one does not stop the next, so the report tells
    // everything that differs.
    bool intact = true;
    const QString empreinteFichier = TxArchivesReglements::Empreinte(texte);
    const TxArchiveReglements stockee = TxArchivesReglements::DeCloture(cloture.Id);
    const QString empreinteStockee = stockee.Existant ? EnMinuscules(stockee.Empreinte) : QString();

    // The file against the archive the dossier keeps.
    if (!stockee.Existant) {
        v.Lignes << Format(Traduire(QStringLiteral("Fichier : le dossier n'a pas d'archive de %d à lui comparer.")), {fichier.Annee});
        intact = false;
    } else if (empreinteFichier == empreinteStockee
               && TxArchivesReglements::Empreinte(TxArchivesReglements::Texte(stockee.Id)) == empreinteStockee) {
        // Two equalities lead here: the file has the stored fingerprint, and the stored text,
        // hashed again, still gives it. The second catches a stored text changed while its
        // fingerprint stayed the same.
        v.Lignes << Format(Traduire(QStringLiteral("Fichier : c'est l'archive de %d que garde le dossier, octet pour octet.")),
                           {fichier.Annee});
    } else {
        v.Lignes << Format(Traduire(QStringLiteral("Fichier : ce n'est plus l'archive de %d que garde le dossier : l'un ou l'autre "
                                                   "a changé depuis son écriture.")),
                           {fichier.Annee});
        intact = false;
    }

    // The closure's fingerprint the file carries.
    if (EnMinuscules(fichier.EmpreinteCloture) == cloture.Empreinte) {
        // The closure's fingerprint was already put in lowercase by ClotureDeLAnnee, so only the
        // file's needed it.
        v.Lignes << Format(Traduire(QStringLiteral("Clôture : celle de %d a toujours l'empreinte que porte le fichier.")),
                           {fichier.Annee});
    } else {
        v.Lignes << Format(Traduire(QStringLiteral("Clôture : celle de %d n'a plus l'empreinte que porte le fichier : le dossier "
                                                   "a été réécrit depuis, ou le fichier modifié.")),
                           {fichier.Annee});
        intact = false;
    }

    // Payment by payment, what a closed payment keeps.
    const QStringList ecarts = EcartsArchive(fichier, cloture.Id, Traduire(QStringLiteral("le fichier")));
    const int nb = int(fichier.Lignes.size());
    if (ecarts.isEmpty()) {
        v.Lignes << Format(TraduirePluriel(QStringLiteral("Règlements : %d dans le fichier, tel que le dossier le garde."),
                                           QStringLiteral("Règlements : %d dans le fichier, chacun tel que le dossier le garde."), nb),
                           {nb});
    } else {
        // Counts payments, including those the file lacks, so it can exceed the number of lines in
        // the file.
        const int n = int(ecarts.size());
        ListerEcarts(v.Lignes,
                     Format(TraduirePluriel(QStringLiteral("Règlements : %d diffère du fichier :"),
                                            QStringLiteral("Règlements : %d diffèrent du fichier :"), n),
                            {n}),
                     ecarts);
        intact = false;
    }

    // The fingerprint kept outside: the closure's or the file's.
    const QString gardee = EnMinuscules(empreinteGardee);
    // A blank fingerprint skips this check and leaves the verdict as the earlier ones made it;
    // text that is not a fingerprint lowers it.
    if (!gardee.isEmpty()) {
        if (!EstEmpreinte(gardee)) {
            v.Lignes << Traduire(QStringLiteral("Empreinte gardée : ce n'est pas une empreinte (64 chiffres hexadécimaux)."));
            intact = false;
        } else {
            // Either of two fingerprints will do on each side: the archive's own or the closure's.
            // If the kept one is the closure's, the file carries it and the dossier's closure now
            // has another, only the file's side answers, unless the stored archive matches.
            const bool parFichier = gardee == empreinteFichier || gardee == EnMinuscules(fichier.EmpreinteCloture);
            // Without a stored archive its fingerprint is empty, and the emptiness test keeps that
            // from counting as a match.
            const bool parDossier = gardee == cloture.Empreinte || (!empreinteStockee.isEmpty() && gardee == empreinteStockee);
            if (parFichier && parDossier)
                v.Lignes << Format(Traduire(QStringLiteral("Empreinte gardée : le fichier et la clôture de %d du dossier la "
                                                           "redonnent.")),
                                   {fichier.Annee});
            else if (parFichier)
                v.Lignes << Format(Traduire(QStringLiteral("Empreinte gardée : le fichier la redonne, mais ni la clôture de %d "
                                                           "du dossier ni son archive : le dossier a été réécrit depuis.")),
                                   {fichier.Annee});
            else if (parDossier)
                v.Lignes << Traduire(QStringLiteral("Empreinte gardée : le dossier la redonne, pas le fichier : le fichier a été "
                                                    "modifié."));
            else
                v.Lignes << Format(Traduire(QStringLiteral("Empreinte gardée : ni le fichier ni le dossier ne la redonnent : ce "
                                                           "n'est pas celle de la clôture de %d, ou les deux ont changé.")),
                                   {fichier.Annee});
            // One side answering is not enough, and a match on both does not make up for an
            // earlier failure.
            intact = intact && parFichier && parDossier;
        }
    }
    v.Intact = intact;
    return v;
}

} // namespace zov
