#include "data/reference/Villes.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "core/Types.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QStringList>

namespace zov {

namespace {

constexpr int LongueurCodePostal = 10;
constexpr int LongueurVille = 60;

// Kind of a key of the name index.
constexpr quint8 NomPrincipal = 0;
constexpr quint8 NomLigne5 = 1;

struct Fichier {
    QString CheminDefini;
    bool Charge = false;
    QVector<TxVilles::TxEntree> Entrees;
    QHash<QString, quint8> Index;
    int Couples = 0;
};

Fichier& Etat()
{
    static Fichier f;
    return f;
}

// The maintenance description reads the file from a background task.
QMutex& Verrou()
{
    static QMutex m;
    return m;
}

struct Table {
    QString Chemin;
    bool Existe = false;
};

Table& TableMemorisee()
{
    static Table t;
    return t;
}

QString CheminParDefaut() { return QDir(TxConnexion::DossierProgramme()).filePath(QStringLiteral("donnees/villes-fr.txt")); }

QString Pli(char16_t c)
{
    switch (c) {
    case u'À': case u'Á': case u'Â': case u'Ã': case u'Ä': case u'à': case u'á': case u'â': case u'ã': case u'ä':
        return QStringLiteral("A");
    case u'Æ': case u'æ':
        return QStringLiteral("AE");
    case u'Ç': case u'ç':
        return QStringLiteral("C");
    case u'È': case u'É': case u'Ê': case u'Ë': case u'è': case u'é': case u'ê': case u'ë':
        return QStringLiteral("E");
    case u'Í': case u'Î': case u'Ï': case u'í': case u'î': case u'ï':
        return QStringLiteral("I");
    case u'Ñ': case u'ñ':
        return QStringLiteral("N");
    case u'Ó': case u'Ô': case u'Õ': case u'Ö': case u'ó': case u'ô': case u'õ': case u'ö':
        return QStringLiteral("O");
    case u'Ù': case u'Ú': case u'Û': case u'Ü': case u'ù': case u'ú': case u'û': case u'ü':
        return QStringLiteral("U");
    case u'ÿ': case u'Ÿ':
        return QStringLiteral("Y");
    case u'Œ': case u'œ':
        return QStringLiteral("OE");
    default:
        return {};
    }
}

// Called with the lock held.
void Charger()
{
    Fichier& f = Etat();
    if (f.Charge)
        return;
    // A file that fails is not read again before the program starts again.
    f.Charge = true;
    f.Entrees.clear();
    f.Index.clear();
    f.Couples = 0;
    QFile fichier(f.CheminDefini.isEmpty() ? CheminParDefaut() : f.CheminDefini);
    if (!fichier.open(QIODevice::ReadOnly))
        return;
    QByteArray d = fichier.readAll();
    if (fichier.error() != QFileDevice::NoError)
        return;
    if (d.startsWith("\xEF\xBB\xBF"))
        d.remove(0, 3);
    for (QString ligne : QString::fromUtf8(d).split(u'\n')) {
        if (ligne.endsWith(u'\r'))
            ligne.chop(1);
        if (ligne.isEmpty() || ligne.startsWith(u'#'))
            continue;
        const QStringList champs = ligne.split(u';');
        if (champs.size() < 3)
            continue;
        TxVilles::TxEntree e;
        e.CodePostal = champs[0];
        e.Ville = champs[1];
        e.Pays = champs[2];
        if (champs.size() > 3)
            e.Ligne5 = champs[3];
        e.CleVille = TxVilles::Normaliser(e.Ville);
        if (!e.Ligne5.isEmpty())
            e.CleLigne5 = TxVilles::Normaliser(e.Ligne5);
        const QString principale = e.CodePostal + u'|' + e.CleVille;
        auto it = f.Index.find(principale);
        if (it == f.Index.end()) {
            f.Index.insert(principale, NomPrincipal);
            ++f.Couples;
        } else if (it.value() == NomLigne5) {
            it.value() = NomPrincipal;
            ++f.Couples;
        }
        if (!e.CleLigne5.isEmpty()) {
            const QString lieu = e.CodePostal + u'|' + e.CleLigne5;
            if (!f.Index.contains(lieu))
                f.Index.insert(lieu, NomLigne5);
        }
        f.Entrees.push_back(std::move(e));
    }
}

QString MajusculesLocales(const QString& t) { return QLocale().toUpper(t); }

} // namespace

QString TxVilles::CheminFichier()
{
    QMutexLocker l(&Verrou());
    const QString& c = Etat().CheminDefini;
    return c.isEmpty() ? CheminParDefaut() : c;
}

void TxVilles::DefinirCheminFichier(const QString& chemin)
{
    QMutexLocker l(&Verrou());
    Etat() = Fichier();
    Etat().CheminDefini = chemin;
}

QString TxVilles::Normaliser(const QString& texte)
{
    QString r;
    bool separe = true;
    for (QChar q : texte) {
        const char16_t c = q.unicode();
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')) {
            r += q;
            separe = false;
        } else if (c >= u'a' && c <= u'z') {
            r += QChar(char16_t(c - u'a' + u'A'));
            separe = false;
        } else if (const QString p = Pli(c); !p.isEmpty()) {
            r += p;
            separe = false;
        } else {
            if (!separe)
                r += u' ';
            separe = true;
        }
    }
    while (r.endsWith(u' '))
        r.chop(1);
    if (r.contains(QLatin1String("SAINT"))) {
        QStringList mots = r.split(u' ');
        for (QString& m : mots) {
            if (m == QLatin1String("SAINT"))
                m = QStringLiteral("ST");
            else if (m == QLatin1String("SAINTE"))
                m = QStringLiteral("STE");
            else if (m == QLatin1String("SAINTS"))
                m = QStringLiteral("STS");
            else if (m == QLatin1String("SAINTES"))
                m = QStringLiteral("STES");
        }
        r = mots.join(u' ');
    }
    return r;
}

bool TxVilles::PaysCouvert(const QString& pays)
{
    static const QStringList couverts = {"FR", "GP", "MQ", "GF", "RE", "PM", "YT", "BL", "MF", "WF", "PF", "NC", "MC"};
    return couverts.contains(Rogner(pays).toUpper());
}

bool TxVilles::Disponible()
{
    QMutexLocker l(&Verrou());
    Charger();
    return !Etat().Entrees.isEmpty();
}

int TxVilles::Nombre()
{
    QMutexLocker l(&Verrou());
    Charger();
    return Etat().Couples;
}

QVector<TxVilles::TxEntree> TxVilles::EntreesFichier()
{
    QMutexLocker l(&Verrou());
    Charger();
    return Etat().Entrees;
}

bool TxVilles::DansFichier(const QString& codePostal, const QString& ville, const QString& pays)
{
    QMutexLocker l(&Verrou());
    Charger();
    if (!PaysCouvert(pays))
        return false;
    return Etat().Index.contains(Rogner(codePostal) + u'|' + Normaliser(ville));
}

bool TxVilles::AvecTableDossier(TxConnexion* connexion)
{
    TxConnexion& c = connexion ? *connexion : ConnexionCourante();
    if (!c.EstOuverte())
        return false;
    Table& t = TableMemorisee();
    if (c.Params().Chemin.compare(t.Chemin, Qt::CaseInsensitive) != 0) {
        t.Chemin = c.Params().Chemin;
        t.Existe = c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'VILLES'"), {}, 0) > 0;
    }
    return t.Existe;
}

TxVilleDossier TxVilles::LireVille(int32_t id)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_VILLE, PAYS, CODE_POSTAL, VILLE FROM VILLES WHERE ID_VILLE = :ID"));
    q->Lier(QStringLiteral("ID"), id);
    q->Ouvrir();
    if (q->Eof())
        throw EZov(Traduire("Cette ville n'existe plus."));
    TxVilleDossier v;
    v.Id = q->Champ(QStringLiteral("ID_VILLE")).Entier();
    v.Pays = MajusculesLocales(Rogner(q->Champ(QStringLiteral("PAYS")).Texte()));
    v.CodePostal = Rogner(q->Champ(QStringLiteral("CODE_POSTAL")).Texte());
    v.Ville = Rogner(q->Champ(QStringLiteral("VILLE")).Texte());
    return v;
}

bool TxVilles::Doublon(const QString& pays, const QString& codePostal, const QString& ville, int32_t id)
{
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM VILLES WHERE PAYS = ? AND CODE_POSTAL = ? AND VILLE = ? AND ID_VILLE <> ?"),
               {MajusculesLocales(Rogner(pays)), Rogner(codePostal), MajusculesLocales(Rogner(ville)), id}, 0)
        > 0;
}

int32_t TxVilles::EnregistrerVille(TxVilleDossier& ville)
{
    TxVilleDossier v = ville;
    v.Pays = MajusculesLocales(Rogner(v.Pays));
    v.CodePostal = Rogner(v.CodePostal).left(LongueurCodePostal);
    v.Ville = MajusculesLocales(Rogner(v.Ville)).left(LongueurVille);
    if (v.Ville.isEmpty())
        throw EZov(Traduire("La ville est obligatoire."));
    if (v.Pays.isEmpty())
        throw EZov(Traduire("Le pays est obligatoire."));
    Connexion().DansTransaction([&] {
        if (v.Id <= 0) {
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO VILLES (PAYS, CODE_POSTAL, VILLE) VALUES (:P, :CP, :V) RETURNING ID_VILLE"));
            q->Lier(QStringLiteral("P"), v.Pays);
            q->Lier(QStringLiteral("CP"), v.CodePostal);
            q->Lier(QStringLiteral("V"), v.Ville);
            q->Ouvrir();
            v.Id = q->Champ(QStringLiteral("ID_VILLE")).Entier();
        } else {
            // A row deleted meanwhile is told by the count, not left as a silent success.
            if (Connexion().Executer(QStringLiteral("UPDATE VILLES SET PAYS = ?, CODE_POSTAL = ?, VILLE = ? WHERE ID_VILLE = ?"),
                                     {v.Pays, v.CodePostal, v.Ville, v.Id})
                != 1)
                throw EZov(Traduire("Cette ville n'existe plus."));
        }
    });
    ville = v;
    return v.Id;
}

void TxVilles::SupprimerVille(int32_t id)
{
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("DELETE FROM VILLES WHERE ID_VILLE = ?"), {id}); });
}

} // namespace zov
