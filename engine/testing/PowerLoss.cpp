/*
 * Records the changes made to files under one folder, then replays them on an in-memory disk to
 * show what a power cut after each could leave. FileTrace takes a snapshot of the folder, installs
 * itself, passes each call on to FileOps and records the changes that succeed. forEachCrashState
 * builds a Disk from that snapshot, applies the operations one at a time and reads up to three
 * states from it at each visited point. Paths are matched as text, so they go through normal
 * first.
 */
#include "engine/testing/PowerLoss.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace engine::testing {

namespace fs = std::filesystem;

namespace {

// Gives each path one spelling: "/t/w/../x/" becomes "/t/x". The work is lexical, so symbolic
// links are not resolved.
std::string normal(const std::string& path) {
    std::error_code ec;
    std::string p = fs::absolute(path, ec).lexically_normal().string();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The disk of the model: files and folders as inodes; each folder's entries as the system
// sees them and as they were when the folder was last flushed; each file's bytes likewise.
class Disk {
public:
    explicit Disk(const FileTrace& trace) : base_(trace.folder()) {
        // Inode 0 is the traced folder. Ids are indexes into nodes_, which only grows, so they
        // stay valid.
        nodes_.push_back({true, {}, {}});
        live_[0];
        durable_[0];
        // The map's order puts a folder before what it holds ("a" before "a/b"), so find already
        // knows the parent. Names go into both tables and content into both fields, because the
        // starting state counts as flushed.
        for (const auto& [name, content] : trace.before()) {
            const size_t slash = name.rfind('/');
            const int parent = slash == std::string::npos ? 0 : find(name.substr(0, slash));
            if (parent < 0) continue;
            const int id = static_cast<int>(nodes_.size());
            nodes_.push_back({!content.has_value(), content.value_or(""), content.value_or("")});
            const std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
            live_[parent][leaf] = id;
            durable_[parent][leaf] = id;
        }
    }

    void apply(const FileOp& op) {
        using Kind = FileOp::Kind;
        switch (op.kind) {
            case Kind::Create:
            case Kind::MakeFolder: {
                const auto [parent, leaf] = split(op.path);
                if (parent < 0) return;
                // A new inode gets its name in live_ alone: until its folder is flushed, the
                // strict model does not show it.
                const int id = static_cast<int>(nodes_.size());
                nodes_.push_back({op.kind == Kind::MakeFolder, {}, {}});
                live_[parent][leaf] = id;
                return;
            }
            case Kind::Write:
                if (const int id = find(op.path); id >= 0) nodes_[id].data += op.bytes;
                return;
            case Kind::Flush:
                if (const int id = find(op.path); id >= 0) nodes_[id].flushed = nodes_[id].data;
                return;
            // Moves the name, not the inode, and replaces an entry already at the target. durable_
            // keeps the old names until FlushFolder; after a move between folders, flushing just
            // the target can leave the file durable under both names.
            case Kind::Rename: {
                const auto [from, fromLeaf] = split(op.path);
                const auto [to, toLeaf] = split(op.other);
                if (from < 0 || to < 0 || live_[from].count(fromLeaf) == 0) return;
                const int id = live_[from][fromLeaf];
                live_[from].erase(fromLeaf);
                live_[to][toLeaf] = id;
                return;
            }
            case Kind::Unlink: {
                const auto [parent, leaf] = split(op.path);
                if (parent >= 0) live_[parent].erase(leaf);
                return;
            }
            case Kind::FlushFolder:
                // Copies this folder's own entries, not those of its subfolders nor the bytes of
                // its files: a new file whose data was never flushed becomes durable but empty.
                if (const int id = find(op.path); id >= 0) durable_[id] = live_[id];
                return;
            case Kind::Acknowledge:
                return;
        }
    }

    // What the disk holds in one model.
    std::map<std::string, std::optional<std::string>> state(bool namesKept, bool dataKept) const {
        std::map<std::string, std::optional<std::string>> out;
        walk(0, base_, namesKept, dataKept, out);
        return out;
    }

private:
    struct Node {
        bool folder;
        std::string data;     // as the system sees it
        std::string flushed;  // as it was at its last flush
    };
    using Entries = std::map<std::string, int>;

    void walk(int folder, const std::string& path, bool namesKept, bool dataKept,
              std::map<std::string, std::optional<std::string>>& out) const {
        const auto& table = namesKept ? live_ : durable_;
        const auto entries = table.find(folder);
        if (entries == table.end()) return;  // a folder never flushed: empty
        for (const auto& [leaf, id] : entries->second) {
            const std::string full = path + "/" + leaf;
            if (nodes_[id].folder) {
                out[full] = std::nullopt;
                walk(id, full, namesKept, dataKept, out);
            } else {
                out[full] = dataKept ? nodes_[id].data : nodes_[id].flushed;
            }
        }
    }

    // The inode of a path under the base (as the system sees the names), -1 when none.
    int find(const std::string& path) const {
        std::string rel = path;
        if (rel.compare(0, base_.size(), base_) == 0) rel = rel.substr(base_.size());
        int id = 0;
        std::stringstream parts(rel);
        for (std::string part; std::getline(parts, part, '/');) {
            if (part.empty()) continue;
            const auto entries = live_.find(id);
            if (entries == live_.end()) return -1;
            const auto it = entries->second.find(part);
            if (it == entries->second.end()) return -1;
            id = it->second;
        }
        return id;
    }

    std::pair<int, std::string> split(const std::string& path) const {
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos) return {-1, {}};
        const std::string parent = path.substr(0, slash);
        // A parent shorter than the base lies outside it. With base "/t/w", making "/t/w" itself
        // has parent "/t", gives -1 and is ignored by apply.
        const int id = parent.size() < base_.size() ? -1 : find(parent);
        return {id, path.substr(slash + 1)};
    }

    std::string base_;
    std::vector<Node> nodes_;
    std::map<int, Entries> live_;
    std::map<int, Entries> durable_;
};

}  // namespace

FileTrace::FileTrace(const std::string& folder) : folder_(normal(folder)) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder_, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), folder_, ec).string();
        if (it->is_directory(ec)) {
            before_[rel] = std::nullopt;
        } else {
            before_[rel] = contentOf(it->path());
        }
    }
    // Installed after the snapshot, so that before_ holds the state ahead of the first recorded
    // operation.
    setFileOps(this);
}

FileTrace::~FileTrace() {
    setFileOps(nullptr);
}

void FileTrace::record(FileOp op) {
    // The added slash keeps siblings out: with folder "/t/w", "/t/w2/a" is not recorded. A rename
    // is judged by its old name.
    if (op.path != folder_ && op.path.compare(0, folder_.size() + 1, folder_ + "/") != 0) return;
    ops_.push_back(std::move(op));
}

// Reads the real file at this moment. The entry skips the folder check in record and leaves the
// replayed disk unchanged; it marks a point to count.
void FileTrace::acknowledge(const std::string& path) {
    const std::string full = normal(path);
    ops_.push_back({FileOp::Kind::Acknowledge, full, {}, contentOf(full)});
}

int FileTrace::makeTemporary(char* pattern, int flags) {
    const int fd = FileOps::makeTemporary(pattern, flags);
    if (fd >= 0) {
        openFiles_[fd] = normal(pattern);
        record({FileOp::Kind::Create, openFiles_[fd], {}, {}});
    }
    return fd;
}

ssize_t FileTrace::write(int fd, const void* data, size_t size) {
    const ssize_t n = FileOps::write(fd, data, size);
    // After a short write just the n bytes that went out are recorded; a further write by the
    // caller adds its own entry.
    if (n > 0 && openFiles_.count(fd) != 0)
        record({FileOp::Kind::Write,
                openFiles_[fd],
                {},
                std::string(static_cast<const char*>(data), static_cast<size_t>(n))});
    return n;
}

int FileTrace::flush(int fd) {
    const int rc = FileOps::flush(fd);
    if (rc == 0 && openFiles_.count(fd) != 0) record({FileOp::Kind::Flush, openFiles_[fd], {}, {}});
    return rc;
}

int FileTrace::close(int fd) {
    // Forgotten before the close, because the system may give the same number to another file once
    // it is free.
    openFiles_.erase(fd);
    return FileOps::close(fd);
}

int FileTrace::rename(const char* from, const char* to) {
    const int rc = FileOps::rename(from, to);
    if (rc == 0) record({FileOp::Kind::Rename, normal(from), normal(to), {}});
    return rc;
}

int FileTrace::flushFolder(const char* folder) {
    const int rc = FileOps::flushFolder(folder);
    if (rc == 0) record({FileOp::Kind::FlushFolder, normal(folder), {}, {}});
    return rc;
}

int FileTrace::makeFolder(const char* path, mode_t mode) {
    const int rc = FileOps::makeFolder(path, mode);
    if (rc == 0) record({FileOp::Kind::MakeFolder, normal(path), {}, {}});
    return rc;
}

int FileTrace::unlink(const char* path) {
    const int rc = FileOps::unlink(path);
    if (rc == 0) record({FileOp::Kind::Unlink, normal(path), {}, {}});
    return rc;
}

std::optional<std::string> CrashState::file(const std::string& path) const {
    const auto it = entries.find(normal(path));
    if (it == entries.end() || !it->second.has_value()) return std::nullopt;
    return it->second;
}

size_t forEachCrashState(const FileTrace& trace, size_t every,
                         const std::function<void(const CrashState&)>& visit) {
    Disk disk(trace);
    const auto& ops = trace.ops();
    size_t points = 0;
    int acknowledged = 0;
    // There is one more point than operations, as point 0 is the disk before any. The size is read
    // each turn, so operations recorded during visit are replayed too.
    for (size_t point = 0; point <= ops.size(); ++point) {
        if (point > 0) {
            disk.apply(ops[point - 1]);
            if (ops[point - 1].kind == FileOp::Kind::Acknowledge) ++acknowledged;
        }
        // The operation is applied before this skip, so left-out points still shape later ones.
        // With 7 operations and every = 3, the points visited are 0, 3, 6 and 7.
        if (every > 1 && point % every != 0 && point != ops.size()) continue;
        ++points;
        struct Model {
            const char* name;
            bool namesKept, dataKept;
        };
        // Say "save" durably holds A, then a temporary file is written with B and renamed to
        // "save" with no flush: strict gives A, names gives an empty file, all gives B.
        static const Model kModels[] = {
            {"strict", false, false}, {"names", true, false}, {"all", true, true}};
        std::vector<std::map<std::string, std::optional<std::string>>> seen;
        for (const Model& m : kModels) {
            CrashState state;
            state.point = point;
            state.model = m.name;
            state.acknowledged = acknowledged;
            state.entries = disk.state(m.namesKept, m.dataKept);
            bool same = false;
            for (const auto& s : seen) same = same || s == state.entries;
            // A repeated state goes by the first model that gave it, so with everything flushed
            // only "strict" is visited.
            if (same) continue;
            seen.push_back(state.entries);
            visit(state);
        }
    }
    return points;
}

}  // namespace engine::testing
