/*
 * Turns one year of payments into the text of a semicolon-separated file and parses such a text
 * back into fields. EcrireArchive lays down the header, the column line and the payments;
 * LireArchive recognises the first line, waits for the column line, then takes each non-empty line
 * after it as a payment. Both directions share the constants at the top, so a change of wording
 * there stops the reader from recognising files already written. The documents a payment covers
 * have their own pair of functions, built around one separator.
 */
#include "data/payments/FichierArchive.h"

#include "data/payments/FormesFichiers.h"

namespace zov {

namespace {

const QString SujetAnnee = QStringLiteral("archive des règlements clients de l'année ");
const QString LigneEmpreinteCloture = QStringLiteral("# Empreinte de la clôture : ");
const QString Colonnes = QStringLiteral("Ordre;Numéro;Nature;Date;Code client;Client;Montant;Mode;Moyen;Référence;Banque;Annule;"
                                        "Motif;Saisi le;Validé le;Geste;Documents payés;Empreinte");
// Begins with its own semicolon so that it can be appended to Colonnes; finding it at the end of
// the column line tells LireArchive that the two extra fields are there.
const QString ColonnesEcritures = QStringLiteral(";Empreinte précédente;Écriture de l'empreinte");

QString Nombre(int64_t n, const char* un, const char* plusieurs)
{
    // French: zero and one take the singular.
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n >= -1 && n <= 1 ? un : plusieurs));
}

} // namespace

QString NomFichierArchive(int32_t annee) { return QStringLiteral("Reglements-clients-%1.csv").arg(annee); }

namespace {

const QString EntreDocuments = QStringLiteral(" / ");

} // namespace

QString EcrireDocumentsPayes(const QVector<TxDocumentPaye>& documents)
{
    QStringList r;
    for (const TxDocumentPaye& d : documents)
        r << d.Numero + u' ' + MontantFichier(d.Montant);
    return r.join(EntreDocuments);
}

QVector<TxDocumentPaye> LireDocumentsPayes(const QString& champ)
{
    QVector<TxDocumentPaye> r;
    // Empty parts are skipped, so an empty field gives an empty list rather than one nameless
    // document.
    for (const QString& d : champ.split(EntreDocuments, Qt::SkipEmptyParts)) {
        // The number, a blank, the amount: a number with a blank keeps it.
        const qsizetype blanc = d.lastIndexOf(u' ');
        // Without any blank the whole part is the number and the amount keeps its default value.
        r << (blanc < 0 ? TxDocumentPaye{d, Monnaie()} : TxDocumentPaye{d.left(blanc), LireMontantFichier(d.mid(blanc + 1))});
    }
    return r;
}

bool EstPremiereLigneArchive(const QString& ligne)
{
    const QString sujet = SujetPremiereLigne(ligne);
    // toInt gives 0 for text that is not a whole number, so a missing or garbled year refuses the
    // line as a negative one does.
    return sujet.startsWith(SujetAnnee) && sujet.mid(SujetAnnee.size()).toInt() > 0;
}

QString EcrireArchive(const TxEnteteArchive& e, const QVector<TxLigneArchive>& lignes)
{
    const QString& fin = FinLigneFichier;
    QString t;
    t += PremiereLigne(SujetAnnee + QString::number(e.Annee)) + fin;
    t += LigneLegale() + fin;
    t += LigneSociete(e.Societe) + fin;
    t += QStringLiteral("# Période : du %1 au %2").arg(DateFichier(e.Du), DateFichier(e.Au)) + fin;
    t += QStringLiteral("# Clôture %1 : %2, total %3, total depuis le premier règlement %4")
             .arg(QString::number(e.IdCloture), Nombre(e.Nb, "règlement", "règlements"), MontantFichier(e.Total),
                  MontantFichier(e.Cumul))
         + fin;
    t += LigneEmpreinteCloture + e.EmpreinteCloture + fin;
    t += QStringLiteral("# L'empreinte de ce fichier (SHA-256 de ses octets UTF-8) est gardée par le logiciel : "
                        "Paramètres ▸ Clôtures et intégrité, et par le fichier des têtes des clôtures du transfert qui "
                        "l'emporte.")
         + fin;
    t += Colonnes + ColonnesEcritures + fin;
    for (const TxLigneArchive& l : lignes) {
        // The order must follow both the column line and the ca… indexes, since a reader finds a
        // field by its position alone.
        const QStringList champs = {
            l.Ordre > 0 ? QString::number(l.Ordre) : QString(),
            NettoyerFichier(l.Numero),
            NettoyerFichier(l.Nature),
            DateFichier(l.Date),
            NettoyerFichier(l.CodeClient),
            NettoyerFichier(l.Client),
            MontantFichier(l.Montant),
            NettoyerFichier(l.Mode),
            NettoyerFichier(l.Moyen),
            NettoyerFichier(l.Reference),
            NettoyerFichier(l.Banque),
            NettoyerFichier(l.Annule),
            NettoyerFichier(l.Motif),
            HorodatageFichier(l.SaisiLe),
            HorodatageFichier(l.ValideLe),
            NettoyerFichier(l.Geste),
            NettoyerFichier(l.Documents),
            l.Empreinte.trimmed(),
            l.Precedente.trimmed(),
            TexteExactFichier(l.Ecriture),
        };
        t += champs.join(u';') + fin;
    }
    return t;
}

TxArchiveLue LireArchive(const QString& texte)
{
    TxArchiveLue a;
    const QStringList lignes = LignesFichier(texte);
    if (lignes.isEmpty() || !EstPremiereLigneArchive(lignes.first()))
        return a;
    a.Annee = SujetPremiereLigne(lignes.first()).mid(SujetAnnee.size()).toInt();
    bool colonnes = false;
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        const QString& l = lignes[i];
        // Tested first: once the column line has passed, no payment line can be taken for a header
        // line, whatever its text.
        if (colonnes) {
            if (l.isEmpty())
                continue;
            QStringList champs = ChampsFichier(l);
            // Only the rendering was written with TexteExactFichier, so only it goes through the
            // inverse. A line with fewer fields is still kept, with the fields it has.
            if (a.AvecEcritures && champs.size() > caEcriture)
                champs[caEcriture] = LireTexteExactFichier(champs[caEcriture]);
            a.Lignes << champs;
        } else if (l.startsWith(LigneEmpreinteCloture)) {
            a.EmpreinteCloture = l.mid(LigneEmpreinteCloture.size()).trimmed();
        } else if (l.startsWith(Colonnes.left(13))) {
            // The 13 characters compared are « Ordre;Numéro; », so the shorter column line of an
            // older archive is found too.
            colonnes = true;
            a.AvecEcritures = l.endsWith(ColonnesEcritures);
        }
    }
    a.Valide = colonnes;
    return a;
}

} // namespace zov
