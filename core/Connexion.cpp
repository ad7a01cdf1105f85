#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>

#include <unistd.h>

namespace zov {

namespace {

std::unique_ptr<TxConnexion>& Singleton()
{
    static std::unique_ptr<TxConnexion> s;
    return s;
}

std::function<void()>& CrochetFermeture()
{
    static std::function<void()> c;
    return c;
}

QString CheminProgramme()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace

QString NormaliserServeur(const QString& serveur)
{
    const QString s = Rogner(serveur);
    if (s.isEmpty() || s.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("127.0.0.1");
    return s;
}

fb::ParametresAttachement VersParametresAttachement(const TxParamsConnexion& p)
{
    fb::ParametresAttachement a;
    const QString serveur = NormaliserServeur(p.Serveur);
    const bool local = serveur == QLatin1String("127.0.0.1");
    a.Bibliotheque = Rogner(p.ClientLib);
    a.NomProcessus = CheminProgramme();
    a.IdProcessus = getpid();
    if (Rogner(p.Utilisateur).isEmpty()) {
        // No account: this machine's database file is opened in-process.
        if (!local)
            throw EZov(Format(Traduire("Le serveur %s demande un compte Firebird : renseignez l'utilisateur et son mot de passe dans la configuration."),
                              {serveur}));
        a.Embarque = true;
        a.Base = p.Chemin;
        return a;
    }
    a.Utilisateur = p.Utilisateur;
    a.MotDePasse = p.MotDePasse;
    a.Base = p.Port > 0 ? QStringLiteral("%1/%2:%3").arg(serveur, QString::number(p.Port), p.Chemin)
                        : QStringLiteral("%1:%2").arg(serveur, p.Chemin);
    return a;
}

// ---------------------------------------------------------------------------

TxConnexion::TxConnexion() = default;

TxConnexion::~TxConnexion()
{
    try {
        FTra.reset();
        if (FAtt)
            FAtt->Detacher();
    } catch (...) {
    }
}

TxConnexion& TxConnexion::Instance()
{
    auto& s = Singleton();
    if (!s)
        s = std::make_unique<TxConnexion>();
    return *s;
}

void TxConnexion::Liberer() { Singleton().reset(); }

void TxConnexion::DefinirCrochetFermeture(std::function<void()> crochet) { CrochetFermeture() = std::move(crochet); }

TxConnexion& Connexion() { return TxConnexion::Instance(); }

void TxConnexion::Ouvrir(const TxParamsConnexion& params)
{
    if (!params.EstRenseigne())
        throw EZov(Traduire("La configuration de la base de données est incomplète."));
    ++FGeneration;
    FParams = params;
    if (FAtt) {
        // Disconnecting rolls back whatever was pending.
        FTra.reset();
        try {
            FAtt->Detacher();
        } catch (...) {
        }
        FAtt.reset();
    }
    FNiveauTx = 0;
    FIdConnexion = 0;
    const fb::ParametresAttachement a = VersParametresAttachement(params);
    FAtt = fb::Attachement::Attacher(a);
    FTra = std::make_unique<fb::Transaction>(*FAtt);
}

void TxConnexion::Fermer()
{
    if (Singleton().get() == this && CrochetFermeture())
        CrochetFermeture()();
    FIdConnexion = 0;
    ++FGeneration;
    if (FTra && FTra->EstActive()) {
        try {
            FTra->Annuler();
        } catch (...) {
        }
    }
    FTra.reset();
    if (FAtt) {
        try {
            FAtt->Detacher();
        } catch (...) {
        }
        FAtt.reset();
    }
    FNiveauTx = 0;
}

bool TxConnexion::EstOuverte() const { return FAtt && FAtt->EstAttache(); }

fb::Attachement& TxConnexion::Attachement()
{
    if (!EstOuverte())
        throw fb::EPilote(QStringLiteral("La base de données n'est pas ouverte."));
    return *FAtt;
}

fb::Transaction& TxConnexion::Transaction()
{
    Attachement();
    return *FTra;
}

qint64 TxConnexion::IdConnexion()
{
    if (FIdConnexion == 0 && EstOuverte()) {
        TxRequete q(*this, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        if (q.Ouvrir())
            FIdConnexion = q.Champ(0).Entier64();
    }
    return FIdConnexion;
}

bool TxConnexion::EnTransaction() const { return FTra && FTra->EstActive(); }

std::unique_ptr<TxRequete> TxConnexion::Requete(const QString& sql) { return std::make_unique<TxRequete>(*this, sql); }

int TxConnexion::ScalaireEntier(const QString& sql, const QVariantList& params, int defaut)
{
    TxRequete q(*this, sql);
    q.LierPositions(params);
    if (!q.Ouvrir() || q.Champ(0).EstNull())
        return defaut;
    return q.Champ(0).Entier();
}

QString TxConnexion::ScalaireChaine(const QString& sql, const QVariantList& params, const QString& defaut)
{
    TxRequete q(*this, sql);
    q.LierPositions(params);
    if (!q.Ouvrir() || q.Champ(0).EstNull())
        return defaut;
    return q.Champ(0).Texte();
}

Monnaie TxConnexion::ScalaireDevise(const QString& sql, const QVariantList& params, Monnaie defaut)
{
    TxRequete q(*this, sql);
    q.LierPositions(params);
    if (!q.Ouvrir() || q.Champ(0).EstNull())
        return defaut;
    return q.Champ(0).Devise();
}

int TxConnexion::Executer(const QString& sql, const QVariantList& params)
{
    TxRequete q(*this, sql);
    q.LierPositions(params);
    return int(q.Executer());
}

void TxConnexion::DansTransaction(const std::function<void()>& action)
{
    if (!action)
        return;
    const bool externe = FNiveauTx == 0;
    if (externe && !EnTransaction())
        Transaction().Demarrer();
    ++FNiveauTx;
    try {
        action();
    } catch (...) {
        --FNiveauTx;
        if (externe && EnTransaction()) {
            try {
                FTra->Annuler();
            } catch (...) {
            }
        }
        throw;
    }
    --FNiveauTx;
    if (!externe)
        return;
    if (EnTransaction())
        FTra->Valider(); // a failed commit leaves no transaction behind
}

// ---------------------------------------------------------------------------

TxRequete::TxRequete(TxConnexion& c, const QString& sql) : FConnexion(c), FSql(sql) {}

TxRequete::~TxRequete() = default;

void TxRequete::Assurer()
{
    fb::Transaction& t = FConnexion.Transaction();
    if (FInstr && FTransaction != &t)
        FInstr.reset(); // the connection was reopened since: prepare again
    if (!FInstr) {
        FTransaction = &t;
        FInstr = std::make_unique<fb::Instruction>(t, FSql);
        for (const auto& [p, v] : FPositions)
            FInstr->Lier(p, v);
        for (const auto& [n, v] : FNoms)
            FInstr->Lier(n, v);
        FPositions.clear();
        FNoms.clear();
    }
}

TxRequete& TxRequete::Lier(int position, const QVariant& v)
{
    if (FInstr)
        FInstr->Lier(position, v);
    else
        FPositions.push_back({position, v});
    return *this;
}

TxRequete& TxRequete::Lier(const QString& nom, const QVariant& v)
{
    if (FInstr)
        FInstr->Lier(nom, v);
    else
        FNoms.push_back({nom, v});
    return *this;
}

TxRequete& TxRequete::LierPositions(const QVariantList& valeurs)
{
    Assurer();
    FInstr->LierPositions(valeurs);
    return *this;
}

bool TxRequete::AParametre(const QString& nom)
{
    Assurer();
    return FInstr->AParametre(nom);
}

bool TxRequete::Ouvrir()
{
    Assurer();
    FInstr->Executer();
    FEof = !FInstr->Suivante();
    return !FEof;
}

bool TxRequete::Suivant()
{
    if (FEof || !FInstr)
        return false;
    FEof = !FInstr->Suivante();
    return !FEof;
}

void TxRequete::Fermer()
{
    if (FInstr)
        FInstr->Fermer();
    FEof = true;
}

qint64 TxRequete::Executer()
{
    Assurer();
    FInstr->Executer();
    // A RETURNING row is there to be read, as after Ouvrir.
    FEof = !FInstr->Suivante();
    return FInstr->LignesAffectees();
}

qint64 TxRequete::LignesAffectees() const { return FInstr ? FInstr->LignesAffectees() : 0; }

fb::Champ TxRequete::Champ(const QString& nom) const
{
    if (!FInstr)
        throw fb::EPilote(QStringLiteral("Requête non ouverte : %1").arg(FSql));
    return (*FInstr)[nom];
}

fb::Champ TxRequete::Champ(int index) const
{
    if (!FInstr)
        throw fb::EPilote(QStringLiteral("Requête non ouverte : %1").arg(FSql));
    return (*FInstr)[index];
}

bool TxRequete::AChamp(const QString& nom) const { return FInstr && FInstr->IndexChamp(nom) >= 0; }

int TxRequete::NbChamps() const { return FInstr ? FInstr->NbChamps() : 0; }

QString TxRequete::NomChamp(int i) const { return FInstr ? FInstr->NomChamp(i) : QString(); }

fb::Instruction& TxRequete::Instruction()
{
    Assurer();
    return *FInstr;
}

} // namespace zov

// ---------------------------------------------------------------------------
// Error translation

namespace zov {

namespace {

QStringList LignesMessage(const QString& m)
{
    QStringList l;
    for (const QString& x : m.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
        l << x;
    return l;
}

// Trimmed, every leading "-" removed, trimmed again.
QString Nettoyer(const QString& ligne)
{
    QString t = ligne.trimmed();
    qsizetype i = 0;
    while (i < t.size() && t[i] == u'-')
        ++i;
    return t.mid(i).trimmed();
}

} // namespace

bool TxConnexion::EstDossierEnRetard(const std::exception& e, QString& objet)
{
    objet.clear();
    const auto* b = dynamic_cast<const fb::EBase*>(&e);
    if (!b)
        return false;
    static const char* const prefixes[] = {"Column unknown", "Table unknown", "Procedure unknown", "Generator unknown",
                                           "Function unknown"};
    const QStringList lignes = LignesMessage(b->Message());
    for (int i = 0; i < lignes.size(); ++i) {
        const QString l = lignes[i].trimmed();
        for (const char* p : prefixes) {
            if (l.startsWith(QLatin1String(p))) {
                objet = l.mid(qsizetype(strlen(p))).trimmed();
                if (objet.isEmpty() && i + 1 < lignes.size())
                    objet = lignes[i + 1].trimmed();
                return true;
            }
        }
    }
    return false;
}

QString TxConnexion::TraduireErreur(const std::exception& e)
{
    if (const auto* b = dynamic_cast<const fb::EBase*>(&e)) {
        switch (b->Genre()) {
        case fb::ekNoDataFound:
            return QStringLiteral("Enregistrement introuvable : il a pu etre supprime par un autre poste.");
        case fb::ekRecordLocked:
            return QStringLiteral("Fiche en cours de modification sur un autre poste. Reessayez dans un instant.");
        case fb::ekUKViolated:
            return QStringLiteral("Cette valeur existe deja. Le code doit etre unique.");
        case fb::ekFKViolated:
            return QStringLiteral("Enregistrement referme par d autres donnees : supprimez d abord les elements qui s y rattachent.");
        case fb::ekObjNotExists:
            return QStringLiteral("Objet absent de la base. Le script de mise a jour du schema n a peut-etre pas ete applique.");
        case fb::ekServerGone:
            return QStringLiteral("La connexion au serveur Firebird a ete perdue. Aucune donnee n a ete enregistree.");
        case fb::ekAutre:
            break;
        }
        QString objet;
        if (EstDossierEnRetard(e, objet))
            return Format(Traduire("Ce dossier n'est pas au niveau de cette version de Zov Rorade : sa base n'a pas encore %s. "
                                   "Mettez-le à jour (outil mettre-a-jour-dossier), puis réessayez."),
                          {objet});
        const QString& m = b->Message();
        if (m.contains(QLatin1String("E_CONFLIT_MAJ")))
            return QStringLiteral("Fiche modifiee par un autre poste. Rechargez-la avant d enregistrer.");
        if (m.contains(QLatin1String("E_COMPTEUR_INCONNU")))
            return QStringLiteral("Aucun compteur n est parametre pour ce type de document. Voir Paramètres, Compteurs et numérotation.");
        const QStringList lignes = LignesMessage(m);
        for (int i = 0; i + 1 < lignes.size(); ++i)
            if (Nettoyer(lignes[i]).startsWith(QLatin1String("E_")))
                return Nettoyer(lignes[i + 1]);
        return {};
    }
    if (const auto* p = dynamic_cast<const fb::EPilote*>(&e)) {
        const QString& m = p->Message();
        if (m.contains(QLatin1String("fbclient")) || m.contains(QLatin1String("vendor library")))
            return QStringLiteral("Bibliotheque cliente Firebird introuvable ou de mauvaise architecture. Une application 64 bits exige un fbclient.dll 64 bits.");
    }
    return {};
}

QString TxConnexion::TraduireErreurOuMessage(const std::exception& e)
{
    const QString t = TraduireErreur(e);
    return t.isEmpty() ? MessageDe(e) : t;
}

bool TxConnexion::ErreurBasePrevue(const std::exception& e)
{
    const auto* b = dynamic_cast<const fb::EBase*>(&e);
    if (!b)
        return false;
    if (b->Genre() == fb::ekNoDataFound || b->Genre() == fb::ekRecordLocked)
        return true;
    for (const QString& l : LignesMessage(b->Message()))
        if (Nettoyer(l).startsWith(QLatin1String("E_")))
            return true;
    return false;
}

} // namespace zov
