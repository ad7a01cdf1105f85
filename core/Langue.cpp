#include "core/Langue.h"

#include "core/Emplacements.h"
#include "core/Json.h"
#include "core/Types.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>
#include <memory>

namespace zov {

namespace {

// Functions, not globals: the state may be built during the static
// initialisation of another unit.
QString Francais() { return QStringLiteral("fr"); }
QString NomFrancais() { return QStringLiteral("Français"); }

struct Etat {
    QHash<QString, QString> Dictionnaire; // empty = French
    QString CodeLangue = Francais();
    QString NomLangue = NomFrancais();
    QString Dossier; // set by tests only
};

Etat& L()
{
    static Etat etat;
    return etat;
}

QString Normaliser(const QString& code) { return Rogner(code).toLower(); }

// The code comes from a user setting and becomes a file name: a code that
// could leave the folder has no file.
bool CodeSur(const QString& code)
{
    if (code.isEmpty())
        return false;
    for (QChar c : code) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() == 0)
            return false;
    }
    return true;
}

QString FichierDe(const QString& code) { return TxLangue::Dossier() + code + QStringLiteral(".json"); }

QString CodeSysteme()
{
    const QLocale::Language langue = QLocale::system().language();
    if (langue == QLocale::C || langue == QLocale::AnyLanguage)
        return Francais();
    const QString code = Normaliser(QLocale::languageToCode(langue));
    return code.isEmpty() ? Francais() : code;
}

enum class Lecture { Objet, PasUnObjet, Invalide, Illisible };

Lecture LireFichier(const QString& chemin, QJsonObject& objet)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return Lecture::Illisible;
    QByteArray texte = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Lecture::Illisible;
    if (texte.startsWith("\xEF\xBB\xBF"))
        texte.remove(0, 3);
    QJsonParseError erreur;
    const QJsonDocument doc = QJsonDocument::fromJson(texte, &erreur);
    if (erreur.error == QJsonParseError::NoError) {
        if (!doc.isObject())
            return Lecture::PasUnObjet;
        objet = doc.object();
        return Lecture::Objet;
    }
    // The reader takes only an object or an array at the top: a lone value
    // ("42", "\"x\"") is valid JSON all the same, just not an object.
    const QJsonDocument seul = QJsonDocument::fromJson("[" + texte + "]", &erreur);
    if (erreur.error == QJsonParseError::NoError && seul.array().size() == 1)
        return Lecture::PasUnObjet;
    return Lecture::Invalide;
}

// "_langue" when it is a string, else the code.
QString NomDuFichier(const QJsonObject& objet, const QString& code)
{
    if (!objet.value(QStringLiteral("_langue")).isString())
        return code;
    return LireTexteJson(objet, QStringLiteral("_langue"), code);
}

void MettreFrancais(Etat& e)
{
    e.Dictionnaire.clear();
    e.CodeLangue = Francais();
    e.NomLangue = NomFrancais();
}

QString DossierProgramme()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
}

} // namespace

QString Traduire(const QString& texte)
{
    const auto& d = L().Dictionnaire;
    if (d.isEmpty())
        return texte;
    const auto it = d.constFind(texte);
    return it == d.cend() ? texte : it.value();
}

TxPhrase TraduirePhrase(const QString& texte) { return TxPhrase::DuProgramme(Traduire(texte)); }

QString TraduireContexte(const QString& contexte, const QString& texte)
{
    const auto& d = L().Dictionnaire;
    if (d.isEmpty())
        return texte;
    const auto it = d.constFind(contexte + u'|' + texte);
    return it == d.cend() ? Traduire(texte) : it.value();
}

QString TraduirePluriel(const QString& singulier, const QString& pluriel, int32_t nombre)
{
    // In 64 bits: the absolute value of the lowest 32-bit count overflows.
    return Traduire(std::abs(int64_t(nombre)) > 1 ? pluriel : singulier);
}

QString TxLangue::Dossier()
{
    QString d = L().Dossier.isEmpty() ? DossierFichiersDe(DossierProgramme()) + QStringLiteral("/lang") : L().Dossier;
    if (!d.endsWith(u'/'))
        d += u'/';
    return d;
}

void TxLangue::DefinirDossier(const QString& dossier) { L().Dossier = dossier; }

void TxLangue::Charger(const QString& code)
{
    Etat& e = L();
    e.Dictionnaire.clear();
    QString c = Normaliser(code);
    if (c.isEmpty())
        c = CodeSysteme();
    const QString chemin = FichierDe(c);
    if (c == Francais() || !CodeSur(c) || !QFileInfo(chemin).isFile()) {
        MettreFrancais(e);
        return;
    }
    QJsonObject objet;
    switch (LireFichier(chemin, objet)) {
    case Lecture::Invalide:
        return; // the previous code and name stay
    case Lecture::PasUnObjet:
    case Lecture::Illisible:
        MettreFrancais(e);
        return;
    case Lecture::Objet:
        break;
    }
    for (auto it = objet.constBegin(); it != objet.constEnd(); ++it) {
        // Only strings translate; any other value is a faulty entry left out.
        if (it.key().startsWith(u'_') || !it.value().isString())
            continue;
        e.Dictionnaire.insert(it.key(), it.value().toString());
    }
    e.CodeLangue = c;
    e.NomLangue = NomDuFichier(objet, c);
}

QStringList TxLangue::Disponibles()
{
    QStringList codes{Francais()};
    const QDir dossier(Dossier());
    if (!dossier.exists())
        return codes;
    const QStringList fichiers = dossier.entryList({QStringLiteral("*.json")},
                                                   QDir::Files | QDir::CaseSensitive, QDir::Unsorted);
    for (const QString& f : fichiers) {
        const QString code = f.chopped(5).toLower();
        if (code == Francais() || code == QStringLiteral("reference") || !CodeSur(code))
            continue;
        codes << code;
    }
    return codes;
}

QString TxLangue::NomDe(const QString& code)
{
    const QString c = Normaliser(code);
    if (c == Francais())
        return NomFrancais();
    if (!CodeSur(c))
        return code;
    QJsonObject objet;
    if (LireFichier(FichierDe(c), objet) != Lecture::Objet)
        return code;
    return NomDuFichier(objet, code);
}

QString TxLangue::CodeLangue() { return L().CodeLangue; }

namespace {

// Qt 6 asks the file types (« Folder », « Drive », « File ») under a context
// of its own that the catalogues do not have yet: they carry them under the
// file dialog's, as Qt 5 asked.
class TxCatalogueQt : public QTranslator {
public:
    QString translate(const char* contexte, const char* source, const char* precision, int n) const override
    {
        QString r = QTranslator::translate(contexte, source, precision, n);
        if (r.isEmpty() && contexte && qstrcmp(contexte, "QAbstractFileIconProvider") == 0)
            for (const char* ancien : {"QFileDialog", "QFileSystemModel", "QFileIconProvider"}) {
                r = QTranslator::translate(ancien, source, nullptr, n);
                if (!r.isEmpty())
                    break;
            }
        return r;
    }
};

QTranslator*& CatalogueQt()
{
    static QTranslator* catalogue = nullptr;
    return catalogue;
}

} // namespace

bool TxLangue::ChargerCatalogueQt()
{
    RetirerCatalogueQt();
    // The program speaks its interface language whatever the system's: Qt's
    // own dates, month names and file types (the file dialog) follow it.
    const QString code = CodeLangue();
    QLocale::setDefault(code.isEmpty() ? QLocale(QLocale::French, QLocale::France) : QLocale(code));
    if (!QCoreApplication::instance())
        return false;
    auto catalogue = std::make_unique<TxCatalogueQt>();
    // The base modules' catalogue covers the widgets and the print dialog;
    // the program's own folder first, so that a copy beside it wins.
    const QString nom = QStringLiteral("qtbase_") + CodeLangue();
    const QStringList dossiers{Dossier(), QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString& dossier : dossiers) {
        if (catalogue->load(nom, dossier) && QCoreApplication::installTranslator(catalogue.get())) {
            CatalogueQt() = catalogue.release();
            return true;
        }
    }
    return false;
}

void TxLangue::PreparerLocaleSysteme()
{
    // Qt reads LC_TIME once, when the application starts; only the dates
    // follow it, the C library's numbers keep the system's.
    if (qEnvironmentVariableIsEmpty("LC_ALL"))
        qputenv("LC_TIME", QByteArrayLiteral("fr_FR.UTF-8"));
}

void TxLangue::RetirerCatalogueQt()
{
    if (QTranslator* catalogue = CatalogueQt()) {
        CatalogueQt() = nullptr;
        QCoreApplication::removeTranslator(catalogue);
        delete catalogue;
    }
}

QString TxLangue::NomLangue() { return L().NomLangue; }

} // namespace zov
