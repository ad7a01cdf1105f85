#include "data/payments/ArchivesReglements.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "core/Versions.h"
#include "data/payments/EcartsArchives.h"

#include <QCryptographicHash>
#include <QHash>
#include <QVector>

namespace zov {

namespace {

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

const QString Fin = QStringLiteral("\r\n");

QString EnDate(DateHeure d) { return d.EstVide() ? QString() : d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

QString EnHorodatage(DateHeure d)
{
    return d.EstVide() ? QString() : d.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

struct TxClotureLue {
    QString Nature;
    DateHeure Du;
    DateHeure Au;
    int32_t Nb = 0;
    Monnaie Total;
    Monnaie Cumul;
    QString Empreinte;
};

TxClotureLue LireCloture(qint64 idCloture)
{
    auto q = Connexion().Requete(
        QStringLiteral("SELECT NATURE, DU, AU, NB, TOTAL, CUMUL, EMPREINTE FROM CLOTURES_REGLEMENTS WHERE ID_CLOTURE = ?"));
    q->LierPositions({Id64(idCloture)});
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Cette clôture n'existe plus.")));
    TxClotureLue c;
    c.Nature = Rogner(q->Champ("NATURE").Texte());
    c.Du = q->Champ("DU").Date().SansHeure();
    c.Au = q->Champ("AU").Date().SansHeure();
    c.Nb = q->Champ("NB").Entier();
    c.Total = q->Champ("TOTAL").Devise();
    c.Cumul = q->Champ("CUMUL").Devise();
    c.Empreinte = Rogner(q->Champ("EMPREINTE").Texte());
    if (c.Nature != u"ANNEE")
        throw EZov(Traduire(QStringLiteral("Seule une clôture d'année a une archive.")));
    return c;
}

// "FA2024-0012 150,00 / FA2024-0013 49,90" per payment of the period.
QHash<qint64, QString> DocumentsPayes(const TxClotureLue& c)
{
    QHash<qint64, QString> r;
    // The year's payments by their date, then their allocations: "+ 0"
    // keeps the engine from reading every allocation of every year.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT AF.ID_REGLEMENT, P.NUMERO, AF.MONTANT FROM REGLEMENTS_CLIENTS_AFFECTATIONS AF "
        "JOIN REGLEMENTS_CLIENTS R ON R.ID_REGLEMENT + 0 = AF.ID_REGLEMENT "
        "LEFT JOIN PIECES_VENTE_ECHEANCES E ON E.ID_ECHEANCE = AF.ID_ECHEANCE "
        "LEFT JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE "
        "WHERE R.DATE_REGLEMENT BETWEEN ? AND ? ORDER BY AF.ID_REGLEMENT, AF.ID_AFFECTATION"));
    q->LierPositions({c.Du.VersDate(), c.Au.VersDate()});
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        QString& t = r[q->Champ(0).Entier64()];
        if (!t.isEmpty())
            t += QStringLiteral(" / ");
        t += Rogner(q->Champ(1).Texte()) + u' ' + TxArchivesReglements::Montant(q->Champ(2).Devise());
    }
    return r;
}

} // namespace

QString TxArchivesReglements::Nettoyer(const QString& valeur)
{
    QString v = valeur;
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    qsizetype debut = 0;
    qsizetype fin = v.size();
    const auto blanc = [](QChar c) { return c.unicode() <= 0x20 || c.category() == QChar::Other_Control; };
    while (debut < fin && blanc(v.at(debut)))
        ++debut;
    while (fin > debut && blanc(v.at(fin - 1)))
        --fin;
    v = v.mid(debut, fin - debut);
    if (v.contains(u';') || v.contains(u'"')) {
        v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        v = u'"' + v + u'"';
    }
    return v;
}

QString TxArchivesReglements::Montant(Monnaie montant)
{
    const int64_t u = montant.Unites();
    const int64_t centimes = (u >= 0 ? u + 50 : u - 50) / 100;
    const int64_t a = centimes < 0 ? -centimes : centimes;
    return QStringLiteral("%1%2,%3")
        .arg(centimes < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QChar(u'0'));
}

QString TxArchivesReglements::Empreinte(const QString& texte)
{
    return QString::fromLatin1(QCryptographicHash::hash(texte.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString TxArchivesReglements::Construire(qint64 idCloture)
{
    const TxClotureLue c = LireCloture(idCloture);
    const int32_t annee = c.Du.Annee();
    const QHash<qint64, QString> documents = DocumentsPayes(c);

    QString raison;
    QString siret;
    {
        auto q = Connexion().Requete(QStringLiteral("SELECT FIRST 1 RAISON_SOCIALE, SIRET FROM SOCIETES ORDER BY ID_SOCIETE"));
        if (q->Ouvrir()) {
            raison = q->Champ(0).Texte();
            siret = q->Champ(1).Texte();
        }
    }
    QString t;
    t += QStringLiteral("# Zov Rorade %1 - archive des règlements clients de l'année %2")
             .arg(QString::fromLatin1(VersionProgramme))
             .arg(annee)
         + Fin;
    t += QStringLiteral("# Code général des impôts, article 286, I, 3° bis : inaltérabilité, sécurisation, conservation et "
                        "archivage des règlements.")
         + Fin;
    t += QStringLiteral("# Société : %1, SIRET %2").arg(Nettoyer(raison), Nettoyer(siret)) + Fin;
    t += QStringLiteral("# Période : du %1 au %2").arg(EnDate(c.Du), EnDate(c.Au)) + Fin;
    t += Format(TraduirePluriel(QStringLiteral("# Clôture %d : %d règlement, total %s, total depuis le premier règlement %s"),
                                QStringLiteral("# Clôture %d : %d règlements, total %s, total depuis le premier règlement %s"), c.Nb),
                {idCloture, c.Nb, Montant(c.Total), Montant(c.Cumul)})
         + Fin;
    t += QStringLiteral("# Empreinte de la clôture : ") + c.Empreinte + Fin;
    t += QStringLiteral("# L'empreinte de ce fichier (SHA-256 de ses octets UTF-8) est gardée par le logiciel : "
                        "Paramètres ▸ Clôtures et intégrité.")
         + Fin;
    t += QStringLiteral("Ordre;Numéro;Nature;Date;Code client;Client;Montant;Mode;Moyen;Référence;Banque;Annule;Motif;"
                        "Saisi le;Validé le;Geste;Documents payés;Empreinte")
         + Fin;

    // The customer's name among its own addresses, by the index of the
    // customer, then sorted: ordered by the key alone, the engine walks
    // the addresses of every customer in key order for each payment.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT R.ID_REGLEMENT, R.ORDRE_CHAINE, R.NUMERO, R.NATURE, R.DATE_REGLEMENT, T.CODE AS CODE_CLIENT, "
        "COALESCE((SELECT FIRST 1 A.NOM FROM TIERS_ADRESSES A WHERE A.ID_TIERS = R.ID_TIERS "
        "AND A.FACTURATION_PRINCIPALE IS TRUE ORDER BY A.ID_ADRESSE + 0), T.CODE) AS NOM_CLIENT, "
        "R.MONTANT, R.MODE_REGLEMENT, R.MOYEN_NORME, R.REFERENCE, B.CODE AS CODE_BANQUE, "
        "AN.NUMERO AS NUMERO_ANNULE, R.MOTIF, R.CREE_LE, R.VALIDE_LE, R.GESTE_VALIDATION, R.EMPREINTE "
        "FROM REGLEMENTS_CLIENTS R "
        "JOIN TIERS T ON T.ID_TIERS = R.ID_TIERS "
        "LEFT JOIN BANQUES B ON B.ID_BANQUE = R.ID_BANQUE "
        "LEFT JOIN REGLEMENTS_CLIENTS AN ON AN.ID_REGLEMENT = R.ID_ANNULE "
        "WHERE R.DATE_REGLEMENT BETWEEN ? AND ? ORDER BY R.ORDRE_CHAINE, R.ID_REGLEMENT"));
    q->LierPositions({c.Du.VersDate(), c.Au.VersDate()});
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        const TxChamp ordre = q->Champ("ORDRE_CHAINE");
        const QStringList champs = {
            ordre.EstNull() ? QString() : QString::number(ordre.Entier64()),
            Nettoyer(q->Champ("NUMERO").Texte()),
            Nettoyer(q->Champ("NATURE").Texte()),
            EnDate(q->Champ("DATE_REGLEMENT").Date()),
            Nettoyer(q->Champ("CODE_CLIENT").Texte()),
            Nettoyer(q->Champ("NOM_CLIENT").Texte()),
            Montant(q->Champ("MONTANT").Devise()),
            Nettoyer(q->Champ("MODE_REGLEMENT").Texte()),
            Nettoyer(q->Champ("MOYEN_NORME").Texte()),
            Nettoyer(q->Champ("REFERENCE").Texte()),
            Nettoyer(q->Champ("CODE_BANQUE").Texte()),
            Nettoyer(q->Champ("NUMERO_ANNULE").Texte()),
            Nettoyer(q->Champ("MOTIF").Texte()),
            EnHorodatage(q->Champ("CREE_LE").Date()),
            EnHorodatage(q->Champ("VALIDE_LE").Date()),
            Nettoyer(q->Champ("GESTE_VALIDATION").Texte()),
            Nettoyer(documents.value(q->Champ("ID_REGLEMENT").Entier64())),
            Rogner(q->Champ("EMPREINTE").Texte()),
        };
        t += champs.join(u';') + Fin;
    }
    return t;
}

qint64 TxArchivesReglements::Ecrire(qint64 idCloture)
{
    const TxClotureLue c = LireCloture(idCloture);
    const QString texte = Construire(idCloture);
    const int32_t annee = c.Du.Annee();
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral(
            "INSERT INTO ARCHIVES_REGLEMENTS (ID_CLOTURE, ANNEE, NB, TOTAL, NOM_FICHIER, FICHIER, EMPREINTE) "
            "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING ID_ARCHIVE"));
        q->LierPositions({Id64(idCloture), annee, c.Nb, QVariant::fromValue(c.Total),
                          QStringLiteral("Reglements-clients-%1.csv").arg(annee), texte, Empreinte(texte)});
        q->Executer();
        id = q->Champ(0).Entier64();
    });
    return id;
}

TxArchiveReglements TxArchivesReglements::DeCloture(qint64 idCloture)
{
    TxArchiveReglements a;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_ARCHIVE, ID_CLOTURE, ANNEE, NB, TOTAL, NOM_FICHIER, EMPREINTE, CREE_LE FROM ARCHIVES_REGLEMENTS "
        "WHERE ID_CLOTURE = ?"));
    q->LierPositions({Id64(idCloture)});
    if (!q->Ouvrir())
        return a;
    a.Id = q->Champ("ID_ARCHIVE").Entier64();
    a.IdCloture = q->Champ("ID_CLOTURE").Entier64();
    a.Annee = q->Champ("ANNEE").Entier();
    a.Nb = q->Champ("NB").Entier();
    a.Total = q->Champ("TOTAL").Devise();
    a.NomFichier = Rogner(q->Champ("NOM_FICHIER").Texte());
    a.Empreinte = Rogner(q->Champ("EMPREINTE").Texte());
    a.CreeLe = q->Champ("CREE_LE").Date();
    a.Existant = true;
    return a;
}

QString TxArchivesReglements::Texte(qint64 idArchive)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT FICHIER FROM ARCHIVES_REGLEMENTS WHERE ID_ARCHIVE = ?"));
    q->LierPositions({Id64(idArchive)});
    return q->Ouvrir() ? QString::fromUtf8(q->Champ(0).Octets()) : QString();
}

TxVerificationArchives TxArchivesReglements::Verifier()
{
    struct TxLue {
        int32_t Annee;
        QString Texte;
        QString Empreinte;
        qint64 IdCloture;
    };
    QVector<TxLue> archives;
    {
        auto q = Connexion().Requete(
            QStringLiteral("SELECT ANNEE, FICHIER, EMPREINTE, ID_CLOTURE FROM ARCHIVES_REGLEMENTS ORDER BY ANNEE"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            archives.push_back({q->Champ(0).Entier(), QString::fromUtf8(q->Champ(1).Octets()), Rogner(q->Champ(2).Texte()),
                                q->Champ(3).Entier64()});
    }
    TxVerificationArchives v;
    v.Nb = int32_t(archives.size());
    for (const TxLue& a : archives) {
        if (Empreinte(a.Texte).compare(a.Empreinte, Qt::CaseInsensitive) != 0) {
            v.AnneeRompue = a.Annee;
            break;
        }
        // A payment changed with the guards off, its fingerprint left alone
        // or in the former rendering that did not cover its means.
        const QStringList ecarts = EcartsArchive(LireArchive(a.Texte), a.IdCloture, Traduire(QStringLiteral("l'archive")), 1);
        if (!ecarts.isEmpty()) {
            v.AnneeRompue = a.Annee;
            v.Ecart = ecarts.first();
            break;
        }
    }
    return v;
}

} // namespace zov
