// Makes the recordings of the program folder's Agent/ with espeak-ng's Estonian voice:
//   voicegen <voices.utf8.ini> <output folder> <espeak-ng program>
// Every phrase of the voices file that has a recording, the character's self-introduction and
// the letter names and letter sounds of the picture games' hints. A manifest beside the files
// remembers what each was made from, so only changed texts are spoken again.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <cstdio>

namespace {

const char *const Version = "voicegen 1, voice et";

struct Job
{
    QString file;  // name in the output folder
    QString input; // text, or phonemes in [[ ]]
};

// The texts the programs fall back to when the voices file lacks a key.
const QMap<QString, QString> &defaults()
{
    static const QMap<QString, QString> texts{
        {"1", "Vale klahv. Proovi veelkord."},
        {"2", "Väga tubli. See oli raske sõna. Võib-olla järgmine on lihtsam."},
        {"3", "Tubli. Nüüd proovi järgmine pilt ära arvata"},
        {"4", "Väga hea. Mängime edasi."},
        {"5", "Õige. Vaatame, mis järgmise pildi peal on."},
        {"7", "Head aega."},
        {"12", "Ma aitan natuke. Järgmine täht on ..."},
        {"13", "Tere, kas hakkame mängima?"},
        {"14", "Tere, mina olen papagoi Peedy."},
        {"15", "Peedy on mänguks valmis."},
        {"95", "Tere, minu nimi on"},
        {"C1", "Sisesta õige arv."},
        {"C3", "Sa arvutad juba nagu mina!"},
        {"C4", "Mitte ühtegi vale vastust!"},
        {"C5", "Tubli! Sul läheb päris hästi."},
        {"C6", "Õige! Mõtle hästi iga tehte juures."},
        {"C7", "Väga hea!"},
        {"C8", "Õige! Lahendame edasi."},
        {"C9", "Vale vastus. Mõtle veel."},
        {"M103", "See ei ole number. Proovi veelkord."},
        {"Banera_2", "Otsi üles õiged klahvid ja kirjuta pildi alla, mida sa näed."},
        {"Zoopa_2", "Otsi üles õiged klahvid ja kirjuta pildi alla, mida sa näed."},
        {"Numbra_2", "Vaatame, kas sa arvutada oskad."},
    };
    return texts;
}

// Letter file stems of the hints ("1" .. "5" stand for õ ä ö ü å), with the letter's name and
// its short sound as phonemes.
struct Letter
{
    const char *stem;
    const char *name;
    const char *sound;
};
const Letter letters[] = {
    {"a", "aa", "[[a]]"},     {"b", "bee", "[[b8]]"},   {"c", "tsee", "[[ts8]]"},  {"d", "dee", "[[d8]]"},
    {"e", "ee", "[[e]]"},     {"f", "eff", "[[f:]]"},   {"g", "gee", "[[g8]]"},    {"h", "haa", "[[h:]]"},
    {"i", "ii", "[[i]]"},     {"j", "jott", "[[j:]]"},  {"k", "kaa", "[[k8]]"},    {"l", "ell", "[[l:]]"},
    {"m", "emm", "[[m:]]"},   {"n", "enn", "[[n:]]"},   {"o", "oo", "[[o]]"},      {"p", "pee", "[[p8]]"},
    {"q", "kuu", "[[kv8]]"},  {"r", "err", "[[r:]]"},   {"s", "ess", "[[s:]]"},    {"t", "tee", "[[t8]]"},
    {"u", "uu", "[[u]]"},     {"v", "vee", "[[v:]]"},   {"w", "kaksisvee", "[[v:]]"}, {"x", "iks", "[[ks]]"},
    {"y", "igrek", "[[y]]"},  {"z", "zett", "[[z:]]"},  {"1", "õõ", "[[8]]"},      {"2", "ää", "[[&]]"},
    {"3", "öö", "[[Y]]"},     {"4", "üü", "[[y]]"},     {"5", "rootsi oo", "[[o]]"},
};

QMap<QString, QString> readVoices(const QString &fileName)
{
    QMap<QString, QString> texts = defaults();
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return texts;
    QTextStream in(&f);
    bool inVoices = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('[')) {
            inVoices = line.compare("[Voices]", Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = line.indexOf('=');
        if (!inVoices || eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        texts.insert(line.left(eq).trimmed(), value);
    }
    return texts;
}

QList<Job> jobs(const QMap<QString, QString> &texts)
{
    QList<Job> list;
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        const QString &key = it.key();
        if (key == "95" || key == "98" || it.value().trimmed().isEmpty())
            continue; // the self-introduction is made per character; "98" has no recording
        bool numeric = false;
        const int n = key.toInt(&numeric);
        list.append({(numeric ? QString::asprintf("%02d", n) : key) + ".wav", it.value()});
    }
    list.append({"Robby.wav", texts.value("95") + " Robby."});
    for (const Letter &l : letters) {
        list.append({QString::fromUtf8(l.stem) + ".wav", QString::fromUtf8(l.name)});
        list.append({QString::fromUtf8(l.stem) + "_3.wav", QString::fromUtf8(l.sound)});
    }
    return list;
}

QString fingerprint(const Job &job)
{
    return QCryptographicHash::hash((QString(Version) + '\n' + job.input).toUtf8(), QCryptographicHash::Sha1)
        .toHex();
}

QMap<QString, QString> readManifest(const QString &fileName)
{
    QMap<QString, QString> manifest;
    QFile f(fileName);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text))
        while (!f.atEnd()) {
            const QList<QByteArray> parts = f.readLine().trimmed().split('\t');
            if (parts.size() == 2)
                manifest.insert(QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]));
        }
    return manifest;
}

bool writeManifest(const QString &fileName, const QMap<QString, QString> &manifest)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    for (auto it = manifest.begin(); it != manifest.end(); ++it)
        f.write((it.key() + '\t' + it.value() + '\n').toUtf8());
    return true;
}

// Runs espeak-ng for the jobs, several at a time; false when any of them failed.
bool speakAll(const QString &espeak, const QString &outDir, const QList<Job> &todo,
              QMap<QString, QString> &manifest)
{
    const int parallel = qMax(2, QThread::idealThreadCount());
    // Even when it writes a file, espeak-ng starts a sound client, which without a session's
    // runtime folder leaves a link in the user's home and a folder in /tmp; a private runtime
    // folder keeps the build out of both.
    QTemporaryDir soundRuntime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (soundRuntime.isValid())
        environment.insert("PULSE_RUNTIME_PATH", soundRuntime.path());
    bool ok = true;
    int next = 0;
    QList<QPair<QProcess *, Job>> running;
    while (next < todo.size() || !running.isEmpty()) {
        while (next < todo.size() && running.size() < parallel) {
            const Job &job = todo[next++];
            auto *p = new QProcess;
            p->setProcessEnvironment(environment);
            p->start(espeak, {"-v", "et", "-w", outDir + '/' + job.file, job.input});
            running.append({p, job});
        }
        QProcess *p = running.first().first;
        const Job job = running.first().second;
        running.removeFirst();
        const bool done = p->waitForFinished(60000) && p->exitStatus() == QProcess::NormalExit &&
                          p->exitCode() == 0 && QFile(outDir + '/' + job.file).size() > 44;
        if (done) {
            manifest.insert(job.file, fingerprint(job));
        } else {
            std::fprintf(stderr, "voicegen: espeak-ng failed on %s: %s\n", qPrintable(job.file),
                         p->readAllStandardError().constData());
            manifest.remove(job.file);
            ok = false;
        }
        delete p;
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: voicegen <voices.utf8.ini> <output folder> <espeak-ng>\n");
        return 2;
    }
    const QString outDir = args[2];
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "voicegen: cannot make %s\n", qPrintable(outDir));
        return 1;
    }
    const QString manifestFile = outDir + "/.voices-manifest";
    QMap<QString, QString> manifest = readManifest(manifestFile);
    QList<Job> todo;
    for (const Job &job : jobs(readVoices(args[1])))
        if (manifest.value(job.file) != fingerprint(job) || !QFile::exists(outDir + '/' + job.file))
            todo.append(job);
    const bool ok = speakAll(args[3], outDir, todo, manifest);
    if (!writeManifest(manifestFile, manifest))
        return 1;
    std::printf("voicegen: %lld recordings made\n", static_cast<long long>(todo.size()));
    return ok ? 0 : 1;
}
