/*
 * Writes the closures of the customer payments as a text that ends with its own digest, and reads
 * that text back while checking the digest. EcrireTetes builds the header, the sendings, one line
 * per closure, then hashes all it has built so far. LireTetes goes through the lines by their
 * prefixes, rebuilds the same values and finally hashes the text before the last line to compare.
 * The constants below serve both ways, so rewording one makes files already written unreadable in
 * that part. The order of lines matters as well: the lines naming files belong to the sending line
 * above them.
 */
#include "data/payments/FichierTetes.h"

#include <QDate>

namespace zov {

namespace {

// The fixed parts of the file's lines: what writes them reads them.
const QString SujetTetes = QStringLiteral("têtes des clôtures des règlements clients, transfert du ");
const QString Au = QStringLiteral(" au ");
const QString LigneNombre = QStringLiteral("# Clôtures : ");
const QString LigneChaine = QStringLiteral("# Chaîne des règlements au départ de ce fichier : rang ");
const QString EmpreinteDeChaine = QStringLiteral(", empreinte ");
const QString LigneEnvoi = QStringLiteral("# Envoi : ");
const QString LignePremierEnvoi = QStringLiteral("# Premier envoi : ");
const QString LigneFichierEnvoi = QStringLiteral("# Fichier de cet envoi : ");
const QString LigneFichierPremier = QStringLiteral("# Fichier du premier envoi : ");
const QString LignePrecedent = QStringLiteral("# Envoi précédent : ");
const QString Aucun = QStringLiteral("aucun, ce fichier part avec le premier envoi du dossier");
const QString Purge = QStringLiteral("aucun que le dossier garde encore, une purge y est passée");
const QString TetesSha = QStringLiteral(", fichier des têtes SHA-256 ");
const QString SansTetes = QStringLiteral(", sans fichier des têtes");
const QString Sha = QStringLiteral(", SHA-256 ");
const QString Transfert = QStringLiteral("transfert n° ");
const QString Retransfert = QStringLiteral("retransfert n° ");
const QString Du = QStringLiteral(" du ");
const QString PartiLe = QStringLiteral(", parti le ");
const QString LigneEmpreinte = QStringLiteral("# Empreinte de ce fichier : ");
const QString Colonnes = QStringLiteral("Clôture;Nature;Période;Du;Au;Règlements;Total;Cumul;Close le;Rang de la chaîne;"
                                        "Empreinte de la chaîne;Empreinte de la clôture;Nouvelle");
const QString ColonnesEcritures = QStringLiteral(";Empreinte précédente;Écriture de l'empreinte");

// A field past the end of a short line reads as empty, which lets a line without the two last
// columns be read like the others.
QString Champ(const QStringList& l, int rang) { return rang < l.size() ? l[rang] : QString(); }

QString LigneDeEnvoi(const TxEnvoi& e)
{
    // Gives no period, unlike EnvoiDate; LireEnvoi accepts both forms and leaves Du and Au empty
    // for this one.
    return LigneEnvoi + (e.Reprise ? Retransfert : Transfert) + QString::number(e.IdTransfert) + PartiLe + HorodatageFichier(e.PartiLe);
}

// « transfert n° 3 du 01/01/2026 au 31/01/2026, parti le … ».
QString EnvoiDate(const TxEnvoi& e)
{
    return (e.Reprise ? Retransfert : Transfert) + QString::number(e.IdTransfert) + Du + DateFichier(e.Du) + Au + DateFichier(e.Au)
           + PartiLe + HorodatageFichier(e.PartiLe);
}

QString LigneDePremier(const TxEnvoi& e) { return LignePremierEnvoi + EnvoiDate(e); }

// « transfert n° 11 du … au …, parti le …, fichier des têtes SHA-256 … », « … sans fichier des têtes », « aucun… ».
QString LigneDePrecedent(const TxEnvoiPrecedent& p)
{
    // Without a transfer number there is no sending to describe, so one of two fixed sentences
    // stands in its place. LirePrecedent compares against those same sentences, whole, to restore
    // Purge.
    if (p.Envoi.IdTransfert <= 0)
        return LignePrecedent + (p.Purge ? Purge : Aucun);
    return LignePrecedent + EnvoiDate(p.Envoi) + (p.EmpreinteTetes.isEmpty() ? SansTetes : TetesSha + p.EmpreinteTetes);
}

// « transfert n° 12, parti le … » and « transfert n° 3 du … au …, parti le … » read back.
TxEnvoi LireEnvoi(QString t)
{
    // Peels the text from its end. From « transfert n° 3 du 01/01/2026 au 31/01/2026, parti le … »
    // the prefix goes first, then the departure, then the period, and the « 3 » that is left
    // becomes the number. A part that is absent leaves its field at the default, and a remainder
    // that is not a number gives 0.
    TxEnvoi e;
    e.Reprise = t.startsWith(Retransfert);
    t = t.mid((e.Reprise ? Retransfert : Transfert).size());
    const qsizetype parti = t.lastIndexOf(PartiLe);
    if (parti >= 0) {
        e.PartiLe = LireHorodatageFichier(t.mid(parti + PartiLe.size()));
        t = t.left(parti);
    }
    const qsizetype du = t.indexOf(Du);
    if (du >= 0) {
        const QString periode = t.mid(du + Du.size());
        e.Du = LireDateFichier(periode.section(Au, 0, 0));
        e.Au = LireDateFichier(periode.section(Au, 1, 1));
        t = t.left(du);
    }
    e.IdTransfert = t.toLongLong();
    return e;
}

TxEnvoiPrecedent LirePrecedent(QString t)
{
    TxEnvoiPrecedent p;
    p.Dit = true;
    p.Purge = t == Purge;
    if (p.Purge || t == Aucun)
        return p;
    // The digest or its absence must be cut off before LireEnvoi runs, because that function takes
    // everything after « , parti le » as the departure time.
    const qsizetype sha = t.lastIndexOf(TetesSha);
    if (sha >= 0) {
        p.EmpreinteTetes = t.mid(sha + TetesSha.size());
        t = t.left(sha);
    } else if (t.endsWith(SansTetes)) {
        t.chop(SansTetes.size());
    }
    p.Envoi = LireEnvoi(t);
    return p;
}

TxFichierEnvoye LireFichierEnvoye(const QString& t)
{
    // Searches from the end, so a file name that itself holds the separator stays whole. Without a
    // separator the whole text is the name and the digest is empty.
    const qsizetype p = t.lastIndexOf(Sha);
    return p < 0 ? TxFichierEnvoye{t, QString()} : TxFichierEnvoye{t.left(p), t.mid(p + Sha.size())};
}

TxTeteCloture LireLigne(const QStringList& c)
{
    TxTeteCloture t;
    // Keeps the fields as they were split, next to the typed values, so the rendering is still in
    // its written form here while Ecriture below holds it decoded.
    t.Champs = c;
    t.Id = Champ(c, ctId).toLongLong();
    t.Nature = Champ(c, ctNature);
    t.Du = LireDateFichier(Champ(c, ctDu));
    t.Au = LireDateFichier(Champ(c, ctAu));
    t.Nb = Champ(c, ctNb).toInt();
    t.Total = LireMontantFichier(Champ(c, ctTotal));
    t.Cumul = LireMontantFichier(Champ(c, ctCumul));
    t.CreeLe = LireHorodatageFichier(Champ(c, ctCreeLe));
    t.ChaineOrdre = Champ(c, ctChaineOrdre).toLongLong();
    t.ChaineEmpreinte = Champ(c, ctChaineEmpreinte);
    t.Empreinte = Champ(c, ctEmpreinte);
    // Only the exact word « oui » counts; an empty or different field reads as not new.
    t.Nouvelle = Champ(c, ctNouvelle) == u"oui";
    t.Precedente = Champ(c, ctPrecedente);
    t.Ecriture = LireTexteExactFichier(Champ(c, ctEcriture));
    return t;
}

QString Nouvelles(int n) { return n >= -1 && n <= 1 ? QStringLiteral("nouvelle") : QStringLiteral("nouvelles"); }

} // namespace

QString NomFichierTetes(DateHeure du, DateHeure au)
{
    const auto jour = [](DateHeure d) { return d.VersDate().toString(QStringLiteral("yyyyMMdd")); };
    return QStringLiteral("Clotures-reglements-%1-%2.csv").arg(jour(du), jour(au));
}

// Any nature other than exactly ANNEE is named as a month.
QString PeriodeTete(const QString& nature, DateHeure du) { return PeriodeFichier(nature == u"ANNEE", du); }

bool EstPremiereLigneTetes(const QString& ligne) { return SujetPremiereLigne(ligne).startsWith(SujetTetes); }

QStringList ChampsTete(const TxTeteCloture& c)
{
    // The order is that of the ct… indexes and of the column line, and LireLigne relies on it. A
    // chain rank of 0 is written as an empty field, which toLongLong turns back into 0.
    return {QString::number(c.Id),
            c.Nature,
            PeriodeTete(c.Nature, c.Du),
            DateFichier(c.Du),
            DateFichier(c.Au),
            QString::number(c.Nb),
            MontantFichier(c.Total),
            MontantFichier(c.Cumul),
            HorodatageFichier(c.CreeLe),
            c.ChaineOrdre > 0 ? QString::number(c.ChaineOrdre) : QString(),
            c.ChaineEmpreinte,
            c.Empreinte,
            c.Nouvelle ? QStringLiteral("oui") : QStringLiteral("non"),
            c.Precedente,
            TexteExactFichier(c.Ecriture)};
}

QString EcrireTetes(const TxContenuTetes& contenu)
{
    const QVector<TxTeteCloture>& clotures = contenu.Clotures;
    const TxEnvoiTetes& envois = contenu.Envois;
    int nouvelles = 0;
    for (const TxTeteCloture& c : clotures)
        nouvelles += c.Nouvelle ? 1 : 0;
    const QString& fin = FinLigneFichier;
    QString t;
    t += PremiereLigne(SujetTetes + DateFichier(contenu.Du) + Au + DateFichier(contenu.Au)) + fin;
    t += LigneLegale() + fin;
    t += LigneSociete(contenu.Societe) + fin;
    // With 14 closures of which 2 are new this gives « 14, dont 2 nouvelles ». It is there for the
    // person reading the file: LireTetes does not take these counts back.
    t += LigneNombre + QStringLiteral("%1, dont %2 %3 depuis le transfert précédent").arg(clotures.size()).arg(nouvelles).arg(Nouvelles(nouvelles))
         + fin;
    t += LigneChaine + QString::number(contenu.ChaineOrdre) + EmpreinteDeChaine + contenu.ChaineEmpreinte + fin;
    // A file written outside a transfer has no number, and then none of the sending lines is
    // written, even if the other fields are filled.
    if (envois.Envoi.IdTransfert > 0) {
        t += LigneDeEnvoi(envois.Envoi) + fin;
        for (const TxFichierEnvoye& f : envois.Envoi.Fichiers)
            t += LigneFichierEnvoi + f.Nom + Sha + f.Empreinte + fin;
        if (envois.Precedent.Dit)
            t += LigneDePrecedent(envois.Precedent) + fin;
        // Each first sending is followed at once by its own files, since the reader attaches a
        // file line to the last first sending it has met.
        for (const TxEnvoi& e : envois.PremiersEnvois) {
            t += LigneDePremier(e) + fin;
            for (const TxFichierEnvoye& f : e.Fichiers)
                t += LigneFichierPremier + f.Nom + Sha + f.Empreinte + fin;
        }
    }
    t += QStringLiteral("# Une ligne par clôture, telle que le dossier la garde, avec l'empreinte de la clôture qui la précède et "
                        "l'écriture exacte que couvre la sienne ; la dernière ligne donne l'empreinte de ce fichier (SHA-256 des "
                        "octets UTF-8 de toutes les lignes qui la précèdent).")
         + fin;
    t += Colonnes + ColonnesEcritures + fin;
    for (const TxTeteCloture& c : clotures)
        t += ChampsTete(c).join(u';') + fin;
    // The digest is computed while t still ends with the last closure line, or the column line
    // when there is no closure, including its line end. Nothing may be added to t after this
    // point, or the digest no longer closes the file.
    t += LigneEmpreinte + EmpreinteTexte(t) + fin;
    return t;
}

TxFichierTetesLu LireTetes(const QString& texte)
{
    TxFichierTetesLu f;
    const QStringList lignes = LignesFichier(texte);
    if (lignes.isEmpty() || !EstPremiereLigneTetes(lignes.first()))
        return f;
    const QString periode = SujetPremiereLigne(lignes.first()).mid(SujetTetes.size());
    f.Du = LireDateFichier(periode.section(Au, 0, 0));
    f.Au = LireDateFichier(periode.section(Au, 1, 1));
    bool colonnes = false;
    bool empreinteVue = false;
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        const QString& l = lignes[i];
        // Tested before the columns flag, otherwise the digest line would be read as one more
        // closure.
        if (l.startsWith(LigneEmpreinte)) {
            empreinteVue = true;
            break;
        }
        if (colonnes) {
            if (!l.isEmpty())
                f.Clotures << LireLigne(ChampsFichier(l));
        } else if (l.startsWith(LigneChaine)) {
            const QString reste = l.mid(LigneChaine.size());
            // « 128, empreinte ab… » gives rank 128 and the fingerprint after the separator.
            f.ChaineOrdre = reste.section(EmpreinteDeChaine, 0, 0).toLongLong();
            f.ChaineEmpreinte = reste.section(EmpreinteDeChaine, 1, 1);
        } else if (l.startsWith(LigneEnvoi)) {
            // Replaces the whole sending, its file list included, so this line has to come before
            // the lines that name its files, as EcrireTetes writes them.
            f.Envois.Envoi = LireEnvoi(l.mid(LigneEnvoi.size()));
        } else if (l.startsWith(LignePrecedent)) {
            f.Envois.Precedent = LirePrecedent(l.mid(LignePrecedent.size()));
        } else if (l.startsWith(LigneFichierEnvoi)) {
            f.Envois.Envoi.Fichiers << LireFichierEnvoye(l.mid(LigneFichierEnvoi.size()));
        } else if (l.startsWith(LignePremierEnvoi)) {
            f.Envois.PremiersEnvois << LireEnvoi(l.mid(LignePremierEnvoi.size()));
        } else if (l.startsWith(LigneFichierPremier) && !f.Envois.PremiersEnvois.isEmpty()) {
            // A file line met before any first sending is ignored, as there is nothing to attach
            // it to.
            f.Envois.PremiersEnvois.last().Fichiers << LireFichierEnvoye(l.mid(LigneFichierPremier.size()));
        } else if (l == Colonnes || l == Colonnes + ColonnesEcritures) {
            // The column line must match one of the two known forms in full; a line that differs
            // in one title leaves the file not valid.
            colonnes = true;
            f.AvecEcritures = l.size() > Colonnes.size();
        }
    }
    f.Valide = colonnes && empreinteVue;
    // The digest covers every byte before its own line, which ends the file.
    const qsizetype fin = texte.lastIndexOf(FinLigneFichier + LigneEmpreinte);
    if (f.Valide && fin >= 0) {
        const qsizetype debut = fin + FinLigneFichier.size() + LigneEmpreinte.size();
        const QString dite = texte.mid(debut).trimmed();
        // Three conditions hold together: the text ends with a line end, the digest has the 64
        // characters of a SHA-256 in hexadecimal, and it equals the digest of all before it, the
        // preceding line end included. Text added after the digest makes it longer than 64 and
        // fails the check. Letter case does not count.
        f.EmpreinteJuste = texte.mid(debut).endsWith(FinLigneFichier) && dite.size() == 64
                           && dite.compare(EmpreinteTexte(texte.left(fin + FinLigneFichier.size())), Qt::CaseInsensitive) == 0;
    }
    return f;
}

} // namespace zov
