#include "data/payments/TetesClotures.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "core/Versions.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "data/payments/EcartsArchives.h"
#include "data/reference/Periodicites.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace zov {

namespace {

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

const QString Fin = QStringLiteral("\r\n");
const QString LigneEmpreinte = QStringLiteral("# Empreinte de ce fichier : ");
const QString Colonnes = QStringLiteral("Clôture;Nature;Période;Du;Au;Règlements;Total;Cumul;Close le;Rang de la chaîne;"
                                        "Empreinte de la chaîne;Empreinte de la clôture;Nouvelle");

// The fields of a closure line.
enum : int {
    ctId = 0,
    ctNature = 1,
    ctDu = 3,
    ctAu = 4,
    ctNb = 5,
    ctTotal = 6,
    ctCumul = 7,
    ctCreeLe = 8,
    ctChaineOrdre = 9,
    ctChaineEmpreinte = 10,
    ctEmpreinte = 11,
    ctNouvelle = 12,
    ctNbChamps = 13
};

// What a closure keeps for good, with the name a difference gives it.
struct TxChampCloture {
    int Rang;
    const char* Nom;
};
constexpr TxChampCloture ChampsCompares[] = {{ctId, "numéro"},
                                             {ctAu, "fin"},
                                             {ctNb, "règlements"},
                                             {ctTotal, "total"},
                                             {ctCumul, "cumul"},
                                             {ctCreeLe, "close le"},
                                             {ctChaineOrdre, "rang de la chaîne"},
                                             {ctChaineEmpreinte, "empreinte de la chaîne"},
                                             {ctEmpreinte, "empreinte"}};

QString EnDate(DateHeure d) { return d.EstVide() ? QString() : d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

QString EnHorodatage(DateHeure d)
{
    return d.EstVide() ? QString() : d.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

DateHeure LireDate(const QString& t) { return DateHeure::Depuis(QDate::fromString(t, QStringLiteral("dd/MM/yyyy"))); }

QString Champ(const QStringList& l, int rang) { return rang < l.size() ? l[rang] : QString(); }

// Every closure, oldest first.
QVector<TxTeteCloture> LireClotures()
{
    QVector<TxTeteCloture> r;
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_CLOTURE, NATURE, DU, AU, NB, TOTAL, CUMUL, CREE_LE, CHAINE_ORDRE, "
                                                "CHAINE_EMPREINTE, EMPREINTE FROM CLOTURES_REGLEMENTS ORDER BY ID_CLOTURE"));
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        TxTeteCloture c;
        c.Id = q->Champ(0).Entier64();
        c.Nature = Rogner(q->Champ(1).Texte());
        c.Du = q->Champ(2).Date().SansHeure();
        c.Au = q->Champ(3).Date().SansHeure();
        c.Nb = q->Champ(4).Entier();
        c.Total = q->Champ(5).Devise();
        c.Cumul = q->Champ(6).Devise();
        c.CreeLe = q->Champ(7).Date();
        c.ChaineOrdre = q->Champ(8).EstNull() ? 0 : q->Champ(8).Entier64();
        c.ChaineEmpreinte = Rogner(q->Champ(9).Texte());
        c.Empreinte = Rogner(q->Champ(10).Texte());
        r << c;
    }
    return r;
}

QStringList ChampsDe(const TxTeteCloture& c)
{
    return {QString::number(c.Id),
            c.Nature,
            TxTetesClotures::Periode(c.Nature, c.Du),
            EnDate(c.Du),
            EnDate(c.Au),
            QString::number(c.Nb),
            TxArchivesReglements::Montant(c.Total),
            TxArchivesReglements::Montant(c.Cumul),
            EnHorodatage(c.CreeLe),
            c.ChaineOrdre > 0 ? QString::number(c.ChaineOrdre) : QString(),
            c.ChaineEmpreinte,
            c.Empreinte,
            c.Nouvelle ? QStringLiteral("oui") : QStringLiteral("non")};
}

QString Sha256(const QString& texte) { return TxArchivesReglements::Empreinte(texte); }

// A value as a difference tells it: a fingerprint by its first digits.
QString Valeur(const QString& v)
{
    if (v.isEmpty())
        return Traduire(QStringLiteral("rien"));
    static const QRegularExpression empreinte(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (empreinte.match(v).hasMatch())
        return QStringLiteral("« %1… »").arg(v.left(12));
    return QStringLiteral("« %1 »").arg(v);
}

QString Difference(const QString& quoi, const QString& fichier, const QString& dossier)
{
    return Format(Traduire(QStringLiteral("%s %s dans le fichier, %s dans le dossier")), {quoi, Valeur(fichier), Valeur(dossier)});
}

QString NomCloture(const QString& nature, DateHeure du)
{
    return Traduire(QStringLiteral("la clôture ")) + TxClotures::NomPeriode(nature, du);
}

QString NumeroAuRang(qint64 ordre)
{
    return Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE ORDRE_CHAINE = ?"),
                                             {Id64(ordre)}, QString()));
}


} // namespace

// The lines of a verdict section: its heading, then at most ten items.
void ListerEcarts(QStringList& lignes, const QString& titre, const QStringList& ecarts)
{
    constexpr int Montres = 10;
    lignes << titre;
    const int n = int(ecarts.size());
    for (int i = 0; i < n && i < Montres; ++i)
        lignes << QStringLiteral("- ") + ecarts[i];
    if (n > Montres)
        lignes << Format(TraduirePluriel(QStringLiteral("- et %d autre."), QStringLiteral("- et %d autres."), n - Montres),
                         {n - Montres});
}

QString TxTetesClotures::NomFichier(DateHeure du, DateHeure au)
{
    const auto jour = [](DateHeure d) { return d.VersDate().toString(QStringLiteral("yyyyMMdd")); };
    return QStringLiteral("Clotures-reglements-%1-%2.csv").arg(jour(du), jour(au));
}

QString TxTetesClotures::Periode(const QString& nature, DateHeure du)
{
    if (du.EstVide())
        return {};
    const QDate d = du.VersDate();
    if (nature == u"ANNEE")
        return Format(Traduire(QStringLiteral("année %d")), {d.year()});
    return Format(Traduire(QStringLiteral("%s %d")), {NomMois(d.month()), d.year()});
}

qint64 TxTetesClotures::DerniereSortie()
{
    return Connexion().ScalaireInt64(
        QStringLiteral("SELECT COALESCE(MAX(ID_CLOTURE), 0) FROM TRANSFERTS_COMPTA_FICHIERS WHERE ID_CLOTURE IS NOT NULL"), {}, 0);
}

QString TxTetesClotures::Construire(DateHeure du, DateHeure au, qint64 derniereSortie)
{
    QVector<TxTeteCloture> clotures = LireClotures();
    if (clotures.isEmpty())
        return {};
    int nouvelles = 0;
    for (TxTeteCloture& c : clotures) {
        c.Nouvelle = c.Id > derniereSortie;
        nouvelles += c.Nouvelle ? 1 : 0;
    }
    qint64 ordre = 0;
    QString chaine;
    {
        auto q = Connexion().Requete(QStringLiteral("SELECT TETE_ORDRE, TETE_EMPREINTE FROM REGLEMENTS_CLIENTS_CHAINE WHERE UN = 1"));
        if (q->Ouvrir()) {
            ordre = q->Champ(0).Entier64();
            chaine = Rogner(q->Champ(1).Texte());
        }
    }
    QString raison;
    QString siret;
    {
        auto q = Connexion().Requete(QStringLiteral("SELECT FIRST 1 RAISON_SOCIALE, SIRET FROM SOCIETES ORDER BY ID_SOCIETE"));
        if (q->Ouvrir()) {
            raison = q->Champ(0).Texte();
            siret = q->Champ(1).Texte();
        }
    }
    const int nb = int(clotures.size());
    QString t;
    t += QStringLiteral("# Zov Rorade %1 - têtes des clôtures des règlements clients, transfert du %2 au %3")
             .arg(QString::fromLatin1(VersionProgramme), EnDate(du), EnDate(au))
         + Fin;
    t += QStringLiteral("# Code général des impôts, article 286, I, 3° bis : inaltérabilité, sécurisation, conservation et "
                        "archivage des règlements.")
         + Fin;
    t += QStringLiteral("# Société : %1, SIRET %2")
             .arg(TxArchivesReglements::Nettoyer(raison), TxArchivesReglements::Nettoyer(siret))
         + Fin;
    t += Format(TraduirePluriel(QStringLiteral("# Clôtures : %d, dont %d nouvelle depuis le transfert précédent"),
                                QStringLiteral("# Clôtures : %d, dont %d nouvelles depuis le transfert précédent"), nouvelles),
                {nb, nouvelles})
         + Fin;
    t += QStringLiteral("# Chaîne des règlements au départ de ce fichier : rang %1, empreinte %2").arg(ordre).arg(chaine) + Fin;
    t += QStringLiteral("# Une ligne par clôture, telle que le dossier la garde ; la dernière ligne donne l'empreinte de ce "
                        "fichier (SHA-256 des octets UTF-8 de toutes les lignes qui la précèdent).")
         + Fin;
    t += Colonnes + Fin;
    for (const TxTeteCloture& c : clotures)
        t += ChampsDe(c).join(u';') + Fin;
    t += LigneEmpreinte + Sha256(t) + Fin;
    return t;
}

TxTeteSortie TxTetesClotures::DerniereTeteSortie()
{
    TxTeteSortie s;
    s.NbClotures = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS"), {}, 0);
    // The first transfer that carried the latest head that left.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT FIRST 1 F.ID_CLOTURE, C.NATURE, C.DU, C.EMPREINTE, T.CREE_LE, T.DATE_DU, T.DATE_AU "
        "FROM TRANSFERTS_COMPTA_FICHIERS F JOIN TRANSFERTS_COMPTA T ON T.ID_TRANSFERT = F.ID_TRANSFERT "
        "JOIN CLOTURES_REGLEMENTS C ON C.ID_CLOTURE = F.ID_CLOTURE "
        "WHERE F.ID_CLOTURE IS NOT NULL ORDER BY F.ID_CLOTURE DESC, F.ID_FICHIER"));
    if (q->Ouvrir()) {
        s.IdCloture = q->Champ(0).Entier64();
        s.Nature = Rogner(q->Champ(1).Texte());
        s.Du = q->Champ(2).Date().SansHeure();
        s.Empreinte = Rogner(q->Champ(3).Texte());
        s.PartieLe = q->Champ(4).Date();
        s.TransfertDu = q->Champ(5).Date().SansHeure();
        s.TransfertAu = q->Champ(6).Date().SansHeure();
    }
    q.reset();
    s.NbEnAttente = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS WHERE ID_CLOTURE > ?"),
                                               {Id64(s.IdCloture)}, 0);
    return s;
}

TxFichierTetesLu TxTetesClotures::Lire(const QString& texte)
{
    static const QRegularExpression premiere(QStringLiteral(
        "^# .* - têtes des clôtures des règlements clients, transfert du (\\d{2}/\\d{2}/\\d{4}) au (\\d{2}/\\d{2}/\\d{4})$"));
    static const QRegularExpression chaine(
        QStringLiteral("^# Chaîne des règlements au départ de ce fichier : rang (\\d+), empreinte ([0-9A-Fa-f]*)$"));
    TxFichierTetesLu f;
    bool colonnes = false;
    bool premiereVue = false;
    bool empreinteVue = false;
    for (QStringView vue : QStringView(texte).split(u'\n')) {
        if (vue.endsWith(u'\r'))
            vue.chop(1);
        const QString l = vue.toString();
        if (!premiereVue) {
            premiereVue = true;
            const QRegularExpressionMatch m = premiere.match(l);
            if (!m.hasMatch())
                return f;
            f.Du = LireDate(m.captured(1));
            f.Au = LireDate(m.captured(2));
            continue;
        }
        if (l.isEmpty())
            continue;
        if (l.startsWith(LigneEmpreinte)) {
            empreinteVue = true;
            break;
        }
        if (colonnes) {
            const QStringList c = ChampsArchive(l);
            TxTeteCloture t;
            t.Id = Champ(c, ctId).toLongLong();
            t.Nature = Champ(c, ctNature);
            t.Du = LireDate(Champ(c, ctDu));
            t.Au = LireDate(Champ(c, ctAu));
            t.Nb = Champ(c, ctNb).toInt();
            Monnaie::Lire(QString(Champ(c, ctTotal)).replace(u',', u'.'), t.Total);
            Monnaie::Lire(QString(Champ(c, ctCumul)).replace(u',', u'.'), t.Cumul);
            t.CreeLe = DateHeure::Depuis(QDateTime::fromString(Champ(c, ctCreeLe), QStringLiteral("dd/MM/yyyy HH:mm:ss")));
            t.ChaineOrdre = Champ(c, ctChaineOrdre).toLongLong();
            t.ChaineEmpreinte = Champ(c, ctChaineEmpreinte);
            t.Empreinte = Champ(c, ctEmpreinte);
            t.Nouvelle = Champ(c, ctNouvelle) == u"oui";
            f.Clotures << t;
        } else if (const QRegularExpressionMatch m = chaine.match(l); m.hasMatch()) {
            f.ChaineOrdre = m.captured(1).toLongLong();
            f.ChaineEmpreinte = m.captured(2);
        } else if (l == Colonnes) {
            colonnes = true;
        }
    }
    f.Valide = colonnes && empreinteVue;
    // The digest covers every byte before its own line, which ends the file.
    const qsizetype fin = texte.lastIndexOf(Fin + LigneEmpreinte);
    if (f.Valide && fin >= 0) {
        const qsizetype debut = fin + Fin.size() + LigneEmpreinte.size();
        const QString dite = texte.mid(debut).trimmed();
        f.EmpreinteJuste = texte.mid(debut).endsWith(Fin) && dite.size() == 64
                           && dite.compare(Sha256(texte.left(fin + Fin.size())), Qt::CaseInsensitive) == 0;
    }
    return f;
}

TxVerificationFichierTetes VerifierFichierTetes(const QByteArray& octets)
{
    TxVerificationFichierTetes v;
    const QString texte = QString::fromUtf8(octets);
    const TxFichierTetesLu fichier = TxTetesClotures::Lire(texte);
    if (!fichier.Valide || texte.toUtf8() != octets) {
        v.Lignes << Traduire(QStringLiteral("Ce fichier n'est pas un fichier des têtes des clôtures : sa première ligne, celle de "
                                            "ses colonnes ou celle de son empreinte manque."));
        return v;
    }
    bool intact = fichier.EmpreinteJuste;
    const int nb = int(fichier.Clotures.size());
    v.Lignes << Format(Traduire(fichier.EmpreinteJuste
                                    ? QStringLiteral("Fichier : têtes des clôtures du transfert du %s au %s, qui redonne son "
                                                     "empreinte.")
                                    : QStringLiteral("Fichier : têtes des clôtures du transfert du %s au %s, qui ne redonne plus "
                                                     "son empreinte : il a été modifié depuis son départ.")),
                       {EnDate(fichier.Du), EnDate(fichier.Au)});

    // Closure by closure, as the dossier keeps it now.
    QVector<TxTeteCloture> dossier = LireClotures();
    QHash<QString, qsizetype> parPeriode;
    for (qsizetype i = 0; i < dossier.size(); ++i)
        parPeriode.insert(dossier[i].Nature + u'|' + EnDate(dossier[i].Du), i);
    qint64 ancreOrdre = 0;
    QString ancreEmpreinte;
    QDate ancreAu;
    {
        auto q = Connexion().Requete(
            QStringLiteral("SELECT ANCRE_ORDRE, ANCRE_EMPREINTE, ANCRE_AU FROM REGLEMENTS_CLIENTS_CHAINE WHERE UN = 1"));
        if (q->Ouvrir()) {
            ancreOrdre = q->Champ(0).Entier64();
            ancreEmpreinte = Rogner(q->Champ(1).Texte());
            ancreAu = q->Champ(2).Date().VersDate();
        }
    }
    QStringList ecarts;
    qint64 dernierId = 0;
    QVector<bool> vues(dossier.size(), false);
    const QStringList lignesFichier = [&] {
        QStringList r;
        bool colonnes = false;
        for (QStringView vue : QStringView(texte).split(u'\n')) {
            if (vue.endsWith(u'\r'))
                vue.chop(1);
            if (vue.startsWith(LigneEmpreinte))
                break;
            if (colonnes && !vue.isEmpty())
                r << vue.toString();
            else if (vue == Colonnes)
                colonnes = true;
        }
        return r;
    }();
    for (qsizetype i = 0; i < fichier.Clotures.size(); ++i) {
        const TxTeteCloture& f = fichier.Clotures[i];
        const QStringList champsFichier = ChampsArchive(lignesFichier.value(i));
        dernierId = std::max(dernierId, f.Id);
        const QString nom = NomCloture(f.Nature, f.Du);
        const auto it = parPeriode.constFind(f.Nature + u'|' + EnDate(f.Du));
        if (it == parPeriode.cend()) {
            ecarts << Format(Traduire(QStringLiteral("%s : dans le fichier, plus dans le dossier (elle a été supprimée)")), {nom});
            continue;
        }
        vues[*it] = true;
        TxTeteCloture d = dossier[*it];
        d.Nouvelle = f.Nouvelle;
        const QStringList champsDossier = ChampsDe(d);
        QStringList champs;
        for (const TxChampCloture& c : ChampsCompares) {
            const QString a = Champ(champsFichier, c.Rang);
            const QString b = Champ(champsDossier, c.Rang);
            if (a != b)
                champs << Difference(Traduire(QString::fromUtf8(c.Nom)), a, b);
        }
        // The payments it counted, as the dossier holds them now (a period
        // a purge emptied is kept by its archive only).
        const bool purgee = ancreAu.isValid() && f.Au.VersDate() <= ancreAu;
        if (!purgee && Champ(champsFichier, ctNb) == Champ(champsDossier, ctNb)
            && Champ(champsFichier, ctTotal) == Champ(champsDossier, ctTotal)) {
            auto q = Connexion().Requete(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(MONTANT), 0) FROM REGLEMENTS_CLIENTS "
                                                        "WHERE DATE_REGLEMENT BETWEEN ? AND ?"));
            q->LierPositions({f.Du.VersDate(), f.Au.VersDate()});
            if (q->Ouvrir()) {
                const QString lus = Format(Traduire(QStringLiteral("%d pour %s")),
                                           {q->Champ(0).Entier(), TxArchivesReglements::Montant(q->Champ(1).Devise())});
                const QString gardes =
                    Format(Traduire(QStringLiteral("%d pour %s")), {f.Nb, Champ(champsFichier, ctTotal)});
                if (lus != gardes)
                    champs << Difference(Traduire(QStringLiteral("ses règlements")), gardes, lus);
            }
        }
        if (!champs.isEmpty())
            ecarts << nom + QStringLiteral(" : ") + champs.join(QStringLiteral(" ; "));
    }
    for (qsizetype i = 0; i < dossier.size(); ++i)
        if (!vues[i] && dossier[i].Id <= dernierId)
            ecarts << Format(Traduire(QStringLiteral("%s : dans le dossier, pas dans le fichier (elle a été ajoutée depuis)")),
                             {NomCloture(dossier[i].Nature, dossier[i].Du)});
    if (ecarts.isEmpty()) {
        v.Lignes << Format(TraduirePluriel(QStringLiteral("Clôtures : %d dans le fichier, telle que le dossier la garde."),
                                           QStringLiteral("Clôtures : %d dans le fichier, chacune telle que le dossier la garde."), nb),
                           {nb});
    } else {
        const int n = int(ecarts.size());
        ListerEcarts(v.Lignes,
               Format(TraduirePluriel(QStringLiteral("Clôtures : %d diffère du fichier :"),
                                      QStringLiteral("Clôtures : %d diffèrent du fichier :"), n),
                      {n}),
               ecarts);
        intact = false;
    }

    // The payment chain at every head the file keeps, lowest rank first: the
    // first that no longer holds bounds the payments rewritten since.
    struct TxRepere {
        qint64 Ordre;
        QString Empreinte;
    };
    QVector<TxRepere> reperes;
    for (const TxTeteCloture& c : fichier.Clotures)
        if (c.ChaineOrdre > 0)
            reperes << TxRepere{c.ChaineOrdre, c.ChaineEmpreinte};
    if (fichier.ChaineOrdre > 0)
        reperes << TxRepere{fichier.ChaineOrdre, fichier.ChaineEmpreinte};
    std::stable_sort(reperes.begin(), reperes.end(), [](const TxRepere& a, const TxRepere& b) { return a.Ordre < b.Ordre; });
    // Months without a new payment keep the same head: each rank once.
    reperes.erase(std::unique(reperes.begin(), reperes.end(), [](const TxRepere& a, const TxRepere& b) { return a.Ordre == b.Ordre; }),
                  reperes.end());
    qint64 tenu = 0;
    int compares = 0;
    QString rupture;
    for (const TxRepere& r : reperes) {
        if (r.Ordre < ancreOrdre)
            continue; // under a purge's anchor: its archive keeps them
        QString lue;
        bool trouve = true;
        if (r.Ordre == ancreOrdre) {
            lue = ancreEmpreinte;
        } else {
            auto q = Connexion().Requete(QStringLiteral("SELECT EMPREINTE FROM REGLEMENTS_CLIENTS WHERE ORDRE_CHAINE = ?"));
            q->LierPositions({Id64(r.Ordre)});
            trouve = q->Ouvrir();
            if (trouve)
                lue = Rogner(q->Champ(0).Texte());
        }
        ++compares;
        if (trouve && lue.compare(r.Empreinte, Qt::CaseInsensitive) == 0) {
            tenu = r.Ordre;
            continue;
        }
        const QString premier = NumeroAuRang(std::max(tenu + 1, ancreOrdre + 1));
        const QString dernier = NumeroAuRang(r.Ordre);
        const QString bornes = premier.isEmpty() || dernier.isEmpty() || premier == dernier
                                   ? (dernier.isEmpty() ? premier : dernier)
                                   : Format(Traduire(QStringLiteral("%s à %s")), {premier, dernier});
        rupture = trouve ? Format(Traduire(QStringLiteral("Règlements : au rang %d de leur chaîne (%s), empreinte %s dans le fichier, "
                                                          "%s dans le dossier : un règlement validé des rangs %d à %d (%s) a été "
                                                          "réécrit depuis le départ de ce fichier.")),
                                  {r.Ordre, dernier, Valeur(r.Empreinte), Valeur(lue), std::max(tenu + 1, ancreOrdre + 1), r.Ordre,
                                   bornes})
                         : Format(Traduire(QStringLiteral("Règlements : le rang %d de leur chaîne, que garde le fichier, manque au "
                                                          "dossier : un règlement validé a été supprimé depuis le départ de ce "
                                                          "fichier.")),
                                  {r.Ordre});
        break;
    }
    if (!rupture.isEmpty()) {
        v.Lignes << rupture;
        intact = false;
    } else if (compares > 0) {
        v.Lignes << (compares == 1
                         ? Format(Traduire(QStringLiteral("Règlements : leur chaîne redonne, au rang %d que garde le fichier, "
                                                          "l'empreinte qu'il porte.")),
                                  {QVariant::fromValue<qlonglong>(tenu)})
                         : Format(Traduire(QStringLiteral("Règlements : leur chaîne redonne, aux %d rangs que garde le fichier "
                                                          "(le dernier : %d), l'empreinte qu'il y porte.")),
                                  {compares, QVariant::fromValue<qlonglong>(tenu)}));
    }
    v.Intact = intact;
    return v;
}

} // namespace zov
