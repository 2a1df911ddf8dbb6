# Late-bound automation of LibreOffice for the module, one request per line on stdin, one
# answer per line on stdout (JSON). The office runs in its own process group with a private
# profile and is reached over a local pipe only; it is ended on every way out unless the user
# was handed a visible document.
import json
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import uuid

import uno
from com.sun.star.beans import PropertyValue

XLSX_FILTER = "Calc MS Excel 2007 XML"
START_SECONDS = float(os.environ.get("KORAX_OFFICE_START_SECONDS", "60"))


class BridgeError(Exception):
    pass


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def url_of(path):
    return uno.systemPathToFileUrl(os.path.abspath(path))


class Office:
    """One LibreOffice process reached over a named pipe."""

    def __init__(self, visible):
        self.visible = visible
        self.process = None
        self.profile = tempfile.mkdtemp(prefix="korax-office-")
        self.pipe = "korax_" + uuid.uuid4().hex
        program = os.environ.get("KORAX_SOFFICE") or shutil.which("soffice")
        if not program or not os.path.exists(program):
            self.close()
            raise BridgeError("LibreOffice is not installed (soffice not found).")
        args = [program, "--nologo", "--norestore", "--nodefault", "--nolockcheck",
                "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe,
                "-env:UserInstallation=" + url_of(self.profile)]
        if not visible:
            args[1:1] = ["--headless", "--invisible"]
        try:
            self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL, start_new_session=True)
        except OSError as error:
            self.close()
            raise BridgeError("LibreOffice could not start: %s" % error)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + START_SECONDS
        while True:
            try:
                self.context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe)
                break
            except Exception:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    self.close()
                    raise BridgeError("LibreOffice could not start.")
                time.sleep(0.1)
        self.smgr = self.context.ServiceManager
        self.desktop = self.smgr.createInstanceWithContext("com.sun.star.frame.Desktop", self.context)

    def close(self):
        if self.process is not None and self.process.poll() is None:
            try:
                self.desktop.terminate()
            except Exception:
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
            if self.process.poll() is None:
                try:
                    os.killpg(self.process.pid, signal.SIGKILL)
                    self.process.wait(timeout=5)
                except (OSError, subprocess.TimeoutExpired):
                    pass
        # soffice.bin may outlive its launcher; the group goes with it.
        if self.process is not None:
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except OSError:
                pass
        self.process = None
        shutil.rmtree(self.profile, ignore_errors=True)


def replace_with(temporary, target):
    if os.path.getsize(temporary) == 0:
        os.remove(temporary)
        raise BridgeError("Cannot write '%s': the file came out empty." % target)
    # Only a regular file is replaced (the module checked the target before the office
    # started; a device or pipe may have come since).
    if os.path.exists(target) and not stat.S_ISREG(os.stat(target).st_mode):
        os.remove(temporary)
        raise BridgeError("Cannot write '%s': it is not a regular file." % target)
    # A new file gets the usual mode, a replaced one keeps its own.
    if os.path.exists(target):
        os.chmod(temporary, os.stat(target).st_mode & 0o7777)
    else:
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(temporary, 0o666 & ~umask)
    os.replace(temporary, target)


def temporary_beside(target):
    folder = os.path.dirname(os.path.abspath(target)) or "."
    if os.path.isdir(target):
        raise BridgeError("'%s' is a folder." % target)
    if os.path.exists(target) and not os.access(target, os.W_OK):
        raise BridgeError("'%s' is read-only or locked." % target)
    handle, name = tempfile.mkstemp(prefix=".~" + os.path.basename(target) + ".", dir=folder)
    os.close(handle)
    return name


# The spreadsheet application's object model ("Excel.Application") over Calc.
CHAR_PIXELS = 7
PADDING_PIXELS = 5


def width_to_mm100(chars):
    return int(round((chars * CHAR_PIXELS + PADDING_PIXELS) * 2540 / 96))


def mm100_to_width(mm100):
    return max(0.0, round((mm100 * 96 / 2540 - PADDING_PIXELS) / CHAR_PIXELS, 2))


class Column:
    def __init__(self, sheet, index):
        self.column = sheet.getColumns().getByIndex(index - 1)

    def get_columnwidth(self):
        return mm100_to_width(self.column.Width)

    def put_columnwidth(self, value):
        self.column.Width = width_to_mm100(float(value))


class Worksheet:
    def __init__(self, sheet, date_format):
        self.sheet = sheet
        self.date_format = date_format

    def get_columns(self, index):
        return Column(self.sheet, int(index))

    def put_cells(self, row, column, value):
        cell = self.sheet.getCellByPosition(int(column) - 1, int(row) - 1)
        if isinstance(value, dict) and "date" in value:
            cell.setValue(float(value["date"]))
            cell.NumberFormat = self.date_format(float(value["date"]))
        elif isinstance(value, bool):
            cell.setValue(1.0 if value else 0.0)
        elif isinstance(value, (int, float)):
            cell.setValue(float(value))
        elif value is None:
            cell.setString("")
        else:
            cell.setString(str(value))


class Workbook:
    def __init__(self, document):
        self.document = document
        self.formats = {}

    def date_format(self, serial):
        code = "DD/MM/YYYY" if serial == int(serial) else "DD/MM/YYYY HH:MM:SS"
        if code not in self.formats:
            formats = self.document.getNumberFormats()
            locale = uno.createUnoStruct("com.sun.star.lang.Locale")
            key = formats.queryKey(code, locale, False)
            if key == -1:
                key = formats.addNew(code, locale)
            self.formats[code] = key
        return self.formats[code]

    def get_worksheets(self, index):
        sheets = self.document.getSheets()
        if isinstance(index, str):
            return Worksheet(sheets.getByName(index), self.date_format)
        return Worksheet(sheets.getByIndex(int(index) - 1), self.date_format)

    def call_saveas(self, path):
        temporary = temporary_beside(path)
        try:
            self.document.storeToURL(url_of(temporary), (prop("FilterName", XLSX_FILTER), prop("Overwrite", True)))
            replace_with(temporary, path)
        finally:
            if os.path.exists(temporary):
                os.remove(temporary)

    def call_close(self, *args):
        self.document.close(True)


class Workbooks:
    def __init__(self, app):
        self.app = app

    def get_count(self):
        return len(self.app.books)

    def call_add(self, template=None):
        document = self.app.office.desktop.loadComponentFromURL(
            "private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        sheets = document.getSheets()
        # The worksheet template: a workbook of a single sheet.
        while sheets.getCount() > 1:
            sheets.removeByName(sheets.getElementNames()[-1])
        book = Workbook(document)
        self.app.books.append(book)
        return book

    def call_open(self, path):
        if not os.path.exists(path):
            raise BridgeError("'%s' does not exist." % path)
        document = self.app.office.desktop.loadComponentFromURL(url_of(path), "_blank", 0,
                                                                (prop("Hidden", True),))
        if document is None:
            raise BridgeError("'%s' could not be opened." % path)
        book = Workbook(document)
        self.app.books.append(book)
        return book

    def call_item(self, index):
        return self.app.book(index)


class SpreadsheetApplication:
    def __init__(self):
        self.office = Office(visible=False)
        self.books = []
        self.visible = False

    def book(self, index):
        index = int(index)
        if index < 1 or index > len(self.books):
            raise BridgeError("There is no workbook %d." % index)
        return self.books[index - 1]

    def get_workbooks(self, index=None):
        if index is None:
            return Workbooks(self)
        return self.book(index)

    def get_visible(self):
        return self.visible

    def put_visible(self, value):
        self.visible = bool(value)

    def call_quit(self):
        for book in self.books:
            try:
                book.document.close(True)
            except Exception:
                pass
        self.books = []
        self.office.close()

    def release(self):
        self.call_quit()


class UnoObject:
    """A UNO object called by name, as the office suite's automation bridge does."""

    def __init__(self, target, office=None):
        self.target = target
        self.office = office

    def _member(self, name):
        for candidate in (name, name[:1].lower() + name[1:]):
            if hasattr(self.target, candidate):
                return getattr(self.target, candidate)
        raise BridgeError("Unknown name '%s'." % name)

    def invoke(self, kind, name, args, value=None):
        if kind == "put":
            setattr(self.target, name, value)
            return None
        member = self._member(name)
        if callable(member):
            if name.lower() == "createinstance" and self.office is not None:
                return member(*args) if args[0] != "com.sun.star.frame.Desktop" else self.office.desktop
            return member(*[tuple(a) if isinstance(a, list) else a for a in args])
        return member

    def release(self):
        pass


def can_show_documents():
    program = os.environ.get("KORAX_SOFFICE") or shutil.which("soffice") or ""
    folder = os.path.join(os.path.dirname(os.path.realpath(program)), "")
    has_desktop_parts = any(name.startswith("libvclplug_") for name in os.listdir(folder)) \
        if os.path.isdir(folder) else False
    has_display = bool(os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"))
    return has_desktop_parts and has_display


class ServiceManager(UnoObject):
    def __init__(self):
        # The suite is started for the user to work in the document, so it must be able to show it.
        if not can_show_documents():
            raise BridgeError("LibreOffice cannot show documents here (no display, or only the headless office is installed).")
        self.owned = Office(visible=True)
        UnoObject.__init__(self, self.owned.smgr, self.owned)


CLASSES = {
    "excel.application": SpreadsheetApplication,
    "com.sun.star.servicemanager": ServiceManager,
}


class Bridge:
    def __init__(self):
        self.objects = {}
        self.next_id = 1
        self.visible_offices = []

    def keep(self, value):
        if value is None or isinstance(value, (bool, int, float, str)):
            return value
        if isinstance(value, tuple):
            return [self.keep(v) for v in value]
        if not isinstance(value, (SpreadsheetApplication, Workbooks, Workbook, Worksheet, Column, UnoObject)):
            value = UnoObject(value)
        object_id = self.next_id
        self.next_id += 1
        self.objects[object_id] = value
        return {"object": object_id}

    def run(self, request):
        op = request["op"]
        if op == "create":
            cls = CLASSES.get(request["class"].lower())
            if cls is None:
                raise BridgeError("Invalid class string '%s'." % request["class"])
            instance = cls()
            if isinstance(instance, ServiceManager):
                self.visible_offices.append(instance.owned)
            return self.keep(instance)
        if op == "active":
            raise BridgeError("Operation unavailable: no running '%s'." % request["class"])
        target = self.objects.get(request.get("object"))
        if target is None:
            raise BridgeError("The object was released.")
        if op == "release":
            del self.objects[request["object"]]
            if isinstance(target, SpreadsheetApplication):
                target.release()
            return None
        name = request["name"]
        args = request.get("args", [])
        if isinstance(target, UnoObject):
            return self.keep(target.invoke(op, name, args, request.get("value")))
        prefix = {"get": "get_", "put": "put_", "call": "call_"}[op]
        method = getattr(target, prefix + name.lower(), None)
        if method is None and op == "get":
            method = getattr(target, "call_" + name.lower(), None)
        if method is None and op == "call":
            method = getattr(target, "get_" + name.lower(), None)
        if method is None:
            raise BridgeError("Unknown name '%s'." % name)
        if op == "put":
            return self.keep(method(*(args + [request.get("value")])))
        return self.keep(method(*args))

    def shutdown(self):
        for target in list(self.objects.values()):
            if isinstance(target, SpreadsheetApplication):
                try:
                    target.release()
                except Exception:
                    pass
        self.objects = {}


def main():
    bridge = Bridge()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        for line in sys.stdin:
            if not line.strip():
                continue
            try:
                answer = {"ok": True, "value": bridge.run(json.loads(line))}
            except Exception as error:
                message = getattr(error, "Message", None) or str(error) or type(error).__name__
                answer = {"ok": False, "error": message}
            sys.stdout.write(json.dumps(answer) + "\n")
            sys.stdout.flush()
    finally:
        bridge.shutdown()


if __name__ == "__main__":
    main()
